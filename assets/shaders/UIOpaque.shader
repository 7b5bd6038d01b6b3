// An interface picture with no transparency that covers its whole canvas unclipped (a camera's picture drawn as a
// backdrop): UI.shader's colours written straight, with no blending and no discarded pixels, so that the rasteriser
// fills it as an opaque surface.
#pragma tag RenderType Opaque
#pragma queue 3000
#pragma zwrite off
#pragma ztest Always
#pragma cull off
#pragma property _Color 1 1 1 1
#pragma property _MainTex white

#pragma vertex
out vec2 vUV;
out vec4 vColor;

void main() {
    vUV = sv_UV0;
    vColor = sv_Color;
    gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position));
}

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
in vec4 vColor;

void main() {
    sv_Target = texture(_MainTex, vUV) * vColor * _Color;
}
