// The soft dark patch under a car: the texture's alpha times "_Color", faded by "_Opacity".
#pragma tag RenderType Transparent
// Just after the body shadows (2900): the same colour laid over in either order gives the same picture, so every
// car's body shadow draws before all the wheels' patches, with one change of shader between them.
#pragma queue 2901
#pragma blend SrcAlpha OneMinusSrcAlpha Zero One
#pragma zwrite off
#pragma offset -1 -1
#pragma property _MainTex white
#pragma property _Color 0 0 0.02 0.85
#pragma property _Opacity 1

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
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Opacity;
in vec2 vUV;
in float vFog;

void main() {
    float a = texture(_MainTex, vUV).a * _Color.a * _Opacity * vFog;
    sv_Target = vec4(_Color.rgb, a);
}
