// A spinning wheel's picture: the sharp side view smeared around its centre, more toward the rim.
// Blended One Zero, which writes what no blending writes: the software rasteriser generates an unblended full-screen
// pass's code twice (for the blocks it covers whole and for those on its edges) and a blended one's once.
#pragma blend One Zero
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _BlurAngle 0.6
#pragma property _Taps 12

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _MainTex;
uniform float _BlurAngle;
uniform float _Taps;
in vec2 vUV;
void main() {
    // The count is a property, not a constant, so that the loop stays a loop: unrolled, the software rasteriser
    // would generate code for every tap when the pass is first drawn.
    int taps = int(_Taps);
    vec2 p = vUV - vec2(0.5);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < taps; ++i) {
        float a = _BlurAngle * (float(i) / float(taps - 1) - 0.5);
        float c = cos(a);
        float s = sin(a);
        vec4 t = texture(_MainTex, vec2(0.5) + vec2(p.x * c - p.y * s, p.x * s + p.y * c));
        sum += vec4(t.rgb * t.a, t.a);
    }
    sum /= float(taps);
    sv_Target = vec4(sum.a > 0.0 ? sum.rgb / sum.a : vec3(0.0), sum.a);
}
