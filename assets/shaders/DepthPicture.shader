// The picture tool's depth layer: the distance from the camera as grey, white at _Near and black at _Far (units).
#pragma tag RenderType Opaque
#pragma queue 2000
#pragma property _Near 6
#pragma property _Far 14

#pragma vertex
out float vDistance;

void main() {
    vec3 world = SvObjectToWorldPos(sv_Position);
    vDistance = length(world - sv_CameraPosition.xyz);
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform float _Near;
uniform float _Far;
in float vDistance;

void main() {
    float grey = 1.0 - clamp((vDistance - _Near) / max(_Far - _Near, 0.001), 0.0, 1.0);
    sv_Target = vec4(grey, grey, grey, 1.0);
}
