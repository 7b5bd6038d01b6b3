// The gradient sky of the scene's render settings, melting into the fog colour at the horizon when fog is on.
#pragma tag RenderType Background
#pragma queue 1000
#pragma ztest LEqual
#pragma zwrite off
#pragma cull off

#pragma vertex
out vec3 vDirection;

void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // At the far plane, so that only pixels nothing else covered take the sky.
    gl_Position = vec4(p, 1.0, 1.0);
    vec3 viewDirection = vec3(p.x / sv_MatrixP[0][0], p.y / sv_MatrixP[1][1], 1.0);
    vDirection = mat3(sv_MatrixInvV) * viewDirection;
}

#pragma fragment
in vec3 vDirection;

void main() {
    vec3 d = normalize(vDirection);
    vec3 c = SvSkyGradient(d);
    if (sv_FogParams.x > 0.5) c = mix(c, sv_FogColor.rgb, exp(-max(d.y, 0.0) * 9.0));
    sv_Target = vec4(c, 1.0);
}
