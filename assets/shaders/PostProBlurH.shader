// Gaussian blur across: nine taps, "_BlurRadius" a quarter of the tap spacing in texture widths.
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _BlurRadius 0.004
#pragma property _TapPairs 4

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _MainTex;
uniform float _BlurRadius;
uniform float _TapPairs;
in vec2 vUV;
void main() {
    vec2 step = vec2(_BlurRadius * 4.0, 0.0);
    sv_Target = vec4(SvGaussianBlur(_MainTex, vUV, step, int(_TapPairs)).rgb, 1.0);
}
