// Lit surfaces: the sun, two point lights, hemisphere ambient, a sky reflection and fog. The reflected sky is looked
// up at the vertices, where each pixel would pay the rasteriser's whole cube-map sample: the sky is a smooth gradient,
// blurred further by the surface's roughness, so the vertices' colours blend into the same picture. How much of it
// shows, which leans to grazing angles, is worked out there too: it is a few hundredths that change slowly across a
// triangle, so the vertices' blend of it moves a pixel by a few levels in 255 at most, and each pixel is spared it.
// With _ROAD_MARKINGS the picture is the road's bare asphalt, the paint's wear in its alpha, and the lines are drawn
// from the texture coordinates (u across the road, v along it), each pixel covered by the share of its footprint that
// falls on paint: as sharp as anisotropic filtering makes them, far into the distance, at the cost of one plain sample.
// _UNTEXTURED, which the engine takes for every draw whose picture is the white default, has a surface take its
// colours alone, the same pixels as over that picture, without a sample the rasteriser would pay at every pixel.
#pragma tag RenderType Opaque
#pragma tag FogEnd Covers
#pragma queue 2000
#pragma multi_compile _ _EMISSION
#pragma multi_compile _ _ALPHATEST_ON
#pragma multi_compile _ VSM
#pragma multi_compile _ SURFACE_REFLECTION_DISABLED
#pragma multi_compile _ SV_ONE_POINT_LIGHT SV_NO_POINT_LIGHTS
#pragma multi_compile _ _ROAD_MARKINGS
#pragma multi_compile _ _UNTEXTURED
#pragma property _Color 1 1 1 1
#pragma property _MainTex white
#pragma property _Specular 0.25
#pragma property _Smoothness 0.5
#pragma property _Reflectivity 0.08
#pragma property _EmissionColor 0 0 0 1
#pragma property _Cutoff 0.5
#pragma property _LineColor 0.95 0.95 0.92 1
#pragma property _LaneLineColor 0.95 0.95 0.92 1
#pragma property _EdgeLines 0.025 0.014 0 0
#pragma property _LaneLines 0.3333 0.014 0.5 0.25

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
uniform float _Reflectivity;
out vec3 vSky;
out float vSkyAmount;
#endif

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vWorldPos = world;
    vNormal = SvObjectToWorldNormal(sv_Normal);
#ifndef SURFACE_REFLECTION_DISABLED
    vec3 view = SvViewDirection(world);
    vSky = textureLod(sv_ReflectionCube, reflect(-view, vNormal), (1.0 - _Smoothness) * 5.0).rgb *
           sv_ReflectionParams.x;
    // The side facing the camera, as its pixels take it: a surface seen from behind reflects with its normal turned.
    vSkyAmount = SvReflectionAmount(_Reflectivity, dot(vNormal, view) < 0.0 ? -vNormal : vNormal, view);
#endif
    vUV = sv_UV0 * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = sv_Color;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
#ifdef VSM
    SvPassShadowCoord(world);
#endif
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
in float vSkyAmount;
#endif

#ifdef _ROAD_MARKINGS
uniform vec4 _LineColor;
uniform vec4 _LaneLineColor;
uniform vec4 _EdgeLines;  // u where the left edge line starts, its width in u; the right one mirrors it
uniform vec4 _LaneLines;  // a lane's width in u, a line's width in u, the dashes' period and length in v

// The integral from a fixed origin to `x` of a pattern that is 1 on bands of `width` starting at `start` in every
// `period`, and 0 between them.
float BandsIntegral(float x, float start, float width, float period) {
    float t = x - start;
    float periods = floor(t / period);
    return periods * width + clamp(t - periods * period, 0.0, width);
}

// The share of the span `s` that lies on [a, b].
float Overlap(vec2 s, float a, float b) {
    return max(min(s.y, b) - max(s.x, a), 0.0);
}

// The asphalt with the road's lines painted over it, filtered over the pixel's footprint in texture space.
vec4 RoadAlbedo(vec2 uv) {
    vec4 asphalt = texture(_MainTex, uv);
    vec2 footprint = max(fwidth(uv), vec2(1e-6));
    vec2 u = uv.x + vec2(-0.5, 0.5) * footprint.x;
    vec2 v = uv.y + vec2(-0.5, 0.5) * footprint.y;
    float edgeStart = _EdgeLines.x;
    float edgeEnd = _EdgeLines.x + _EdgeLines.y;
    float edges = (Overlap(u, edgeStart, edgeEnd) + Overlap(u, 1.0 - edgeEnd, 1.0 - edgeStart)) / footprint.x;
    // The lane lines lie between the lanes, not on the road's edges: half a lane in from each side bounds them.
    float lane = _LaneLines.x;
    float lineWidth = _LaneLines.y;
    vec2 between = clamp(u, 0.5 * lane, 1.0 - 0.5 * lane);
    float lines = (BandsIntegral(between.y, -0.5 * lineWidth, lineWidth, lane) -
                   BandsIntegral(between.x, -0.5 * lineWidth, lineWidth, lane)) / footprint.x;
    float dashes =
        (BandsIntegral(v.y, 0.0, _LaneLines.w, _LaneLines.z) - BandsIntegral(v.x, 0.0, _LaneLines.w, _LaneLines.z)) /
        footprint.y;
    vec3 color = mix(asphalt.rgb, _LineColor.rgb * asphalt.a, clamp(edges, 0.0, 1.0));
    color = mix(color, _LaneLineColor.rgb * asphalt.a, clamp(lines * dashes, 0.0, 1.0));
    return vec4(color, 1.0);
}
#endif

void main() {
#ifdef _ROAD_MARKINGS
    vec4 albedo = RoadAlbedo(vUV) * _Color * vColor;
#elif defined(_UNTEXTURED)
    vec4 albedo = _Color * vColor;
#else
    vec4 albedo = texture(_MainTex, vUV) * _Color * vColor;
#endif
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
    color = mix(color, vSky, vSkyAmount);
#endif
    sv_Target = vec4(SvApplyFog(color, vFog), albedo.a);
}
