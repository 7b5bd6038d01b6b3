// A full-screen copy of "_MainTex" times "_Color" (the menu's darkened background).
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma property _MainTex white
#pragma property _Color 1 1 1 1

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _MainTex;
uniform vec4 _Color;
in vec2 vUV;
void main() {
    // The tint's alpha is how much it darkens: (0, 0, 0, 0.7) leaves 30 % of the picture.
    vec3 c = texture(_MainTex, vUV).rgb;
    sv_Target = vec4(mix(c, c * _Color.rgb, _Color.a), 1.0);
}
