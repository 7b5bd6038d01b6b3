// The picture of a ghost car on a quad that fills the view at the car's depth, faded by "_Opacity". The picture is
// drawn with the same view as the screen, so it is read by screen position.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha Zero One
#pragma zwrite off
#pragma property _MainTex white
#pragma property _Opacity 1

#pragma vertex
out vec2 vUV;

void main() {
    vUV = sv_UV0;
    gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position));
}

#pragma fragment
uniform sampler2D _MainTex;
uniform float _Opacity;
in vec2 vUV;

void main() {
    vec4 c = texture(_MainTex, vUV);
    sv_Target = vec4(c.rgb, c.a * _Opacity);
}
