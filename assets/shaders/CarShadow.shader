// A car's shadow on the ground, the body's and each wheel's: the soft footprint texture, darkened per corner by the
// vertex alpha (the wheels' contact and the stretch along the sun), faded by "_Opacity" and, under the car, by
// "_ShadowOpacity".
#pragma tag RenderType Transparent
// Before the see-through things (3000), which draw over the road after the shadows on it. The body's and the
// wheels' shadows share this queue and draw among one another from back to front.
#pragma queue 2901
#pragma blend SrcAlpha OneMinusSrcAlpha Zero One
#pragma zwrite off
#pragma offset -1 -1
#pragma property _MainTex white
#pragma property _Color 0 0 0.02 1
#pragma property _Opacity 1
#pragma property _ShadowOpacity 1

// The particles' vertex stage, whose code their draws have generated: the texture coordinates, the vertex colour,
// whose alpha darkens the corners, and the fog.
#pragma vertex Particle

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Opacity;
uniform float _ShadowOpacity;
in vec2 vUV;
in vec4 vColor;
in float vFog;

void main() {
    float a = texture(_MainTex, vUV).a * vColor.a * _Color.a * _Opacity * _ShadowOpacity * vFog;
    sv_Target = vec4(_Color.rgb, a * SvKeepsOutputs(vec4(vColor.rgb, 0.0)));
}
