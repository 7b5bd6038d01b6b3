// The showroom's glossy floor: a dark lacquer laid over the mirrored car below it. Its opacity rises with the
// distance from the centre, so the reflection shows under the car and fades out towards the walls; a pool of light
// under the car, a ring at the turntable's edge and faint tiles give it depth. Units are world units.
#pragma tag RenderType Transparent
#pragma queue 2990
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma property _Color 0.05 0.08 0.16 1
#pragma property _PoolColor 0.22 0.3 0.46 1
#pragma property _RingColor 0.1 0.75 0.64 1
#pragma property _RingRadius 4.6
#pragma property _TileSize 3
#pragma property _ReflectRadius 9
#pragma property _MinOpacity 0.55

#pragma vertex
out vec3 vWorld;
out float vFog;

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vWorld = world;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform vec4 _Color;
uniform vec4 _PoolColor;
uniform vec4 _RingColor;
uniform float _RingRadius;
uniform float _TileSize;
uniform float _ReflectRadius;
uniform float _MinOpacity;
in vec3 vWorld;
in float vFog;

void main() {
    float r = length(vWorld.xz);
    float pool = 1.0 - smoothstep(0.0, _RingRadius * 1.3, r);
    vec3 c = mix(_Color.rgb, _PoolColor.rgb, pool * pool);
    // The turntable's edge: a thin glowing line with a soft halo.
    float ring = abs(r - _RingRadius);
    float line = 1.0 - smoothstep(0.015, 0.05, ring);
    float halo = (1.0 - smoothstep(0.0, 0.5, ring)) * 0.25;
    c += _RingColor.rgb * (line + halo);
    // Tile joints outside the turntable, fading with distance.
    vec2 cell = abs(fract(vWorld.xz / _TileSize) - 0.5);
    float joint = smoothstep(0.47, 0.49, max(cell.x, cell.y));
    float outside = smoothstep(_RingRadius, _RingRadius + 0.4, r);
    c = mix(c, c * 0.6 + vec3(0.02, 0.03, 0.05), joint * outside * 0.6);
    float opacity = mix(_MinOpacity, 1.0, smoothstep(1.0, _ReflectRadius, r));
    opacity = max(opacity, line);
    sv_Target = vec4(SvApplyFog(c, vFog), opacity);
}
