// Tyre marks on the ground: the material's colour, faded by each mark's intensity in the vertex alpha, with fog.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma property _Color 0.05 0.05 0.06 0.85

#pragma vertex
out float vAlpha;
out float vFog;

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vAlpha = sv_Color.a;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform vec4 _Color;
in float vAlpha;
in float vFog;

void main() {
    sv_Target = vec4(SvApplyFog(_Color.rgb, vFog), _Color.a * vAlpha);
}
