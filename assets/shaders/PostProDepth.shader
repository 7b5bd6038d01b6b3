// Replacement for opaque surfaces when the depth of field needs the scene's depth: only depth is written.
#pragma tag RenderType Opaque
#pragma queue 2000

#pragma vertex
void main() { gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position)); }

#pragma fragment
void main() { sv_Target = vec4(gl_FragCoord.z, 0.0, 0.0, 1.0); }
