// Car surfaces from one texture and the vertex colours: colour in RGB, and in alpha a surface code that runs
// from matte plastic (0) through glossy paint (0.5) and mirror-like glass or chrome (0.62) to glowing lamps (1).
// Paint gets the sky's reflection, a sharp clear-coat highlight and a rim light; glass is dark and reflective.
// With CAR_GHOST the surface is drawn see-through at "_Opacity" (the material is set to blend by its owner).
// With CAR_SKY_GRADIENT the sky reflected is the gradient worked out from the sky's colours, as the reflection cube
// is made from them, instead of the cube's sample: only for a scene that has no reflection cube of its own.
#pragma tag RenderType Opaque
#pragma tag FogEnd Covers
#pragma queue 2000
#pragma multi_compile _ CAR_GHOST
#pragma multi_compile _ CAR_SKY_GRADIENT
// The vertex stage is the lit one of Standard, without its sky, which the body looks up per pixel: at Low, where the
// road and scenery go without theirs too, the two stages have the same text and the driver generates their code once.
#pragma multi_compile SURFACE_REFLECTION_DISABLED
#pragma multi_compile _ SV_ONE_POINT_LIGHT SV_NO_POINT_LIGHTS
#pragma property _MainTex white
#pragma property _Color 1 1 1 1
#pragma property _Opacity 1
#pragma property _RimColor 0.62 0.78 1.0 1
#pragma property _RimStrength 0.45
#pragma property _LampBoost 1

#pragma vertex Standard

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Opacity;
uniform vec4 _RimColor;
uniform float _RimStrength;
uniform float _LampBoost;
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in float vFog;

void main() {
    vec4 t = texture(_MainTex, vUV) * vColor;
    vec3 albedo = t.rgb * _Color.rgb;
    float code = t.a;
    float gloss = clamp(code * 2.0, 0.0, 1.0);
    float mirror = clamp((code - 0.5) * 8.3, 0.0, 1.0);
    float glow = clamp((code - 0.64) * 2.8, 0.0, 1.0);

    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = normalize(sv_CameraPosition.xyz - vWorldPos);
    float ndv = max(dot(n, v), 0.0);

    SvSurface s;
    s.albedo = albedo * (1.0 - 0.75 * mirror);
    s.normal = n;
    s.emission = vec3(0.0);
    s.specular = mix(0.04, 0.9, gloss);
    s.smoothness = mix(0.25, 0.78, gloss);
    s.reflectivity = 0.0;
    vec3 color = SvLight(s, vWorldPos);

    // Clear coat: a small hard highlight of the sun on top of the broad one.
    if (sv_SunDirection.w > 0.5) {
        vec3 h = normalize(sv_SunDirection.xyz + v);
        float coat = pow(max(dot(n, h), 0.0), 700.0) * 3.0 * gloss * step(0.0, dot(n, sv_SunDirection.xyz));
        color += sv_SunColor.rgb * coat;
    }

    // Sky reflection: some at every angle on glass and chrome, mostly at grazing angles on paint. Matte plastic (no
    // gloss) reflects none and has no lamp's glow: the look-up is a loop of at most one turn, which the software
    // rasteriser leaves at once for a block of pixels none of which is glossy (a branch would run for every block),
    // so tyres, sills and grilles drawn whole skip its cube-map sample.
#ifdef CAR_SKY_GRADIENT
    // One power for the gradient costs the rasteriser a fraction of the cube's sample at each pixel. A matte
    // surface reflects none of it and has no lamp's glow, whatever it reads; a rough one reads the gradient
    // unblurred, which differs little from the cube's smaller levels, the sky being a smooth gradient.
    float up = reflect(-v, n).y;
    vec3 far = up >= 0.0 ? sv_SkyTopColor.rgb : sv_SkyGroundColor.rgb;
    vec3 sky = mix(sv_SkyHorizonColor.rgb, far, pow(abs(up), up >= 0.0 ? 0.6 : 0.4)) * sv_ReflectionParams.x;
#else
    vec3 sky = vec3(0.0);
    for (int look = gloss > 0.0 ? 1 : 0; look > 0; --look) {
        vec3 r = reflect(-v, n);
        sky = textureLod(sv_ReflectionCube, r, (1.0 - gloss) * 5.0).rgb * sv_ReflectionParams.x;
    }
#endif
    // Powers of the facing term by products: the driver makes pow a logarithm and an exponential, each a polynomial
    // of its own, generated into the stage's code and run at every pixel.
    float facing = 1.0 - ndv;
    float facing3 = facing * facing * facing;
    float fresnel = facing3 * facing * facing;
    float reflAmount = mix(gloss * (0.07 + 0.6 * fresnel), 0.42 + 0.55 * fresnel, mirror);
    // Bright metal tints what it reflects; dark glass does not.
    float metal = mirror * smoothstep(0.25, 0.6, dot(albedo, vec3(0.333)));
    vec3 tint = mix(vec3(1.0), albedo * 1.25 + 0.1, metal);
    color = mix(color, sky * tint, reflAmount);

    // Rim light from the sky side, strongest on the glossy paint.
    float rim = facing3 * (0.55 + 0.45 * max(n.y, 0.0));
    color += _RimColor.rgb * _RimStrength * rim * gloss * (1.0 - mirror * 0.6);

    // Lamps glow in their own colour.
    vec3 lamp = albedo * (0.55 + 1.7 * glow) * _LampBoost + sky * 0.08;
    color = mix(color, lamp, smoothstep(0.0, 0.06, glow));

#ifdef CAR_GHOST
    sv_Target = vec4(SvApplyFog(color, vFog), _Opacity);
#else
    sv_Target = vec4(SvApplyFog(color, vFog), 1.0);
#endif
}
