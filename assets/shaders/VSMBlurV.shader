// Soft shadow map blur down: nine taps of the depth moments, "_BlurRadius" a quarter of the tap spacing.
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
    vec2 step = vec2(0.0, _BlurRadius * 4.0 * sv_ScreenParams.x / max(sv_ScreenParams.y, 1.0));
    vec4 c = texture(_MainTex, vUV) * 0.2270;
    // The count is a property, not a constant, so that the loop stays a loop, and the weights turn through a
    // vector rather than being looked up: unrolled or indexed, the software rasteriser would generate far more
    // code when the pass is first drawn.
    vec4 w = vec4(0.1945, 0.1216, 0.0540, 0.0162);
    for (int i = 1; i <= int(_TapPairs); ++i) {
        c += texture(_MainTex, vUV + step * float(i)) * w.x;
        c += texture(_MainTex, vUV - step * float(i)) * w.x;
        w = w.yzwx;
    }
    sv_Target = vec4(c.rgb, 1.0);
}
