// Lamp glows: a soft round light added over what is behind, seen from both sides, with a bright core.
#pragma tag RenderType Transparent
#pragma queue 3100
#pragma blend SrcAlpha One Zero One
#pragma zwrite off
#pragma cull off
#pragma property _Color 1 1 1 1

#pragma vertex
out vec2 vUV;
out float vFog;

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vUV = sv_UV0;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform vec4 _Color;
in vec2 vUV;
in float vFog;

void main() {
    float r = length(vUV - vec2(0.5)) * 2.0;
    float halo = clamp(1.0 - r, 0.0, 1.0);
    float core = smoothstep(0.45, 0.0, r);
    float light = halo * halo * 0.65 + core;
    // Fog eats the glow rather than tinting it: a lamp far away fades out.
    sv_Target = vec4(mix(_Color.rgb, vec3(1.0), core * 0.6), clamp(light * _Color.a * vFog, 0.0, 1.0));
}
