// Gaussian blur along "_BlurDirection": (1, 0) across, (0, 1) up and down, nine taps, "_BlurRadius" a quarter of the
// tap spacing in texture widths. The two passes of a blur are two materials of this one shader, so that the
// software rasteriser generates its code once for both.
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _BlurRadius 0.004
#pragma property _TapPairs 4
#pragma property _BlurDirection 1 0 0 0

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _MainTex;
uniform float _BlurRadius;
uniform float _TapPairs;
uniform vec4 _BlurDirection;
in vec2 vUV;
void main() {
    // Steps up and down are as long on the screen as steps across.
    vec2 widths = vec2(1.0, sv_ScreenParams.x / max(sv_ScreenParams.y, 1.0));
    vec2 step = _BlurDirection.xy * widths * (_BlurRadius * 4.0);
    sv_Target = vec4(SvGaussianBlur(_MainTex, vUV, step, int(_TapPairs)).rgb, 1.0);
}
