// Lit surfaces: the sun, two point lights, hemisphere ambient, a sky reflection and fog. The reflected sky is looked
// up at the vertices, where each pixel would pay the rasteriser's whole cube-map sample: the sky is a smooth gradient,
// blurred further by the surface's roughness, so the vertices' colours blend into the same picture. How much of it
// shows, which leans to grazing angles, stays per pixel.
#pragma tag RenderType Opaque
#pragma queue 2000
#pragma multi_compile _ _EMISSION
#pragma multi_compile _ _ALPHATEST_ON
#pragma multi_compile _ VSM
#pragma multi_compile _ SURFACE_REFLECTION_DISABLED
#pragma multi_compile _ SV_ONE_POINT_LIGHT SV_NO_POINT_LIGHTS
#pragma property _Color 1 1 1 1
#pragma property _MainTex white
#pragma property _Specular 0.25
#pragma property _Smoothness 0.5
#pragma property _Reflectivity 0.08
#pragma property _EmissionColor 0 0 0 1
#pragma property _Cutoff 0.5

#pragma vertex
uniform vec4 _MainTex_ST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out float vFog;
#ifndef SURFACE_REFLECTION_DISABLED
uniform samplerCube sv_ReflectionCube;
uniform float _Smoothness;
out vec3 vSky;
#endif

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vWorldPos = world;
    vNormal = SvObjectToWorldNormal(sv_Normal);
#ifndef SURFACE_REFLECTION_DISABLED
    vSky = textureLod(sv_ReflectionCube, reflect(-SvViewDirection(world), vNormal), (1.0 - _Smoothness) * 5.0).rgb *
           sv_ReflectionParams.x;
#endif
    vUV = sv_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = sv_Color;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Specular;
uniform float _Smoothness;
uniform float _Reflectivity;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vFog;
#ifndef SURFACE_REFLECTION_DISABLED
in vec3 vSky;
#endif

void main() {
    vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
#ifdef _ALPHATEST_ON
    if (albedo.a < _Cutoff) discard;
#endif
    SvSurface s;
    s.albedo = albedo.rgb;
    s.normal = gl_FrontFacing ? vNormal : -vNormal;
    s.emission = vec3(0.0);
#ifdef _EMISSION
    s.emission = _EmissionColor.rgb;
#endif
    s.specular = _Specular;
    s.smoothness = _Smoothness;
    s.reflectivity = 0.0;
    vec3 color = SvLight(s, vWorldPos);
    // The lowest quality keeps the highlights and drops the sky's reflection on the road and the scenery.
#ifndef SURFACE_REFLECTION_DISABLED
    color = mix(color, vSky, SvReflectionAmount(_Reflectivity, normalize(s.normal), SvViewDirection(vWorldPos)));
#endif
    sv_Target = vec4(SvApplyFog(color, vFog), albedo.a);
}
