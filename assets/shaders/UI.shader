// Interface graphics: a texture tinted by the vertex colour and the material colour, straight alpha, clipped to the
// rectangle carried in the tangent (canvas units: min x, min y, max x, max y). Drawn in canvas order with no depth.
// With UI_UNTEXTURED a graphic that has no picture draws its colours alone, the same pixels as over a white picture:
// the software rasteriser samples a mipmapped picture through a call of its own and filters two of its levels.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma ztest Always
#pragma cull off
#pragma multi_compile _ UI_UNTEXTURED
#pragma property _Color 1 1 1 1
#pragma property _MainTex white

#pragma vertex
out vec2 vUV;
out vec4 vColor;
out vec2 vCanvas;
flat out vec4 vClip;

void main() {
    vUV = sv_UV0;
    vColor = sv_Color;
    vCanvas = sv_Position.xy;
    vClip = sv_Tangent;
    gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position));
}

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
in vec4 vColor;
in vec2 vCanvas;
flat in vec4 vClip;

void main() {
    vec2 inside = step(vClip.xy, vCanvas) * step(vCanvas, vClip.zw);
#ifdef UI_UNTEXTURED
    // Still reads the texture coordinates, so that its vertex stage compiles as the textured variant's.
    vec4 c = vColor * _Color;
    c.a *= SvKeepsOutputs(vec4(vUV, 0.0, 0.0));
#else
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
#endif
    c.a *= inside.x * inside.y;
    // Nothing is written where nothing shows, so that a stencil mask takes the graphic's shape.
    if (c.a <= 0.002) discard;
    sv_Target = c;
}
