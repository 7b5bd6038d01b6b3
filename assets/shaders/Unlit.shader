// Texture times colour times vertex colour, with fog; no lighting.
#pragma tag RenderType Opaque
#pragma tag FogEnd Covers
#pragma queue 2000
#pragma property _Color 1 1 1 1
#pragma property _MainTex white

#pragma vertex
uniform vec4 _MainTex_ST;
out vec2 vUV;
out vec4 vColor;
out float vFog;

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vUV = sv_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = sv_Color;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
in vec4 vColor;
in float vFog;

void main() {
    vec4 c = texture(_MainTex, vUV) * _Color * vColor;
    sv_Target = vec4(SvApplyFog(c.rgb, vFog), c.a);
}
