// Accumulation motion blur: the new frame is blended over the frames before it, by "_AccumOrig" away from the
// focus (the player's car) and fully at it, so the car stays sharp while the world streaks.
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma blend SrcAlpha OneMinusSrcAlpha Zero One
#pragma property _MainTex white
#pragma property _AccumOrig 0.2
#pragma property _Contrast 0.4
#pragma property _Brightness 0.1
#pragma property _FocusViewportPoint 0.5 0.5 0 0
#pragma property _FocusViewportDirection 0 1 0 0

#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }

#pragma fragment
uniform sampler2D _MainTex;
uniform float _AccumOrig;
uniform float _Contrast;
uniform float _Brightness;
uniform vec4 _FocusViewportPoint;
uniform vec4 _FocusViewportDirection;
in vec2 vUV;
void main() {
    vec3 c = texture(_MainTex, vUV).rgb;
    // A touch of contrast and light on what streaks, so that the trails do not go muddy.
    c = (c - 0.5) * (1.0 + _Contrast * 0.25) + 0.5 + _Brightness * 0.1;
    vec2 d = vUV - _FocusViewportPoint.xy;
    // Along the car's heading the sharp zone reaches further than across it.
    vec2 dir = _FocusViewportDirection.xy;
    float along = dot(d, dir);
    float across = length(d - dir * along);
    float away = length(vec2(along * 0.6, across));
    float keep = smoothstep(0.06, 0.3, away);
    sv_Target = vec4(clamp(c, 0.0, 1.0), mix(1.0, _AccumOrig, keep));
}
