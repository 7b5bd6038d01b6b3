// The light-space depth experiment: every surface drawn as its depth from the light, packed into red and green.
#pragma tag RenderType Opaque
#pragma queue 2000

#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }

#pragma fragment
void main() {
    float d = gl_FragCoord.z;
    float high = floor(d * 255.0) / 255.0;
    sv_Target = vec4(high, (d - high) * 255.0, 0.0, 1.0);
}
