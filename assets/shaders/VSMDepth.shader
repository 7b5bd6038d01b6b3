// The sun's view for soft shadows: depth and depth squared, drawn in place of every opaque surface.
#pragma tag RenderType Opaque
#pragma queue 2000

#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }

#pragma fragment
void main() {
    // About the middle of the light's range, where half floats are most precise.
    float d = (gl_FragCoord.z - 0.5) * 2.0;
    // A small slope term widens the variance where the surface turns away from the sun, against acne.
    float dx = dFdx(d);
    float dy = dFdy(d);
    sv_Target = vec4(d, d * d + 0.25 * (dx * dx + dy * dy), 0.0, 1.0);
}
