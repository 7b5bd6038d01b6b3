// An object's shadow as a flattened copy of its mesh: the world position pressed onto the ground along the sun by
// "_MatrixShadowWorldMatrix", drawn in "_MatrixShadowColor" just above the ground.
#pragma tag RenderType Transparent
#pragma queue 2950
#pragma blend SrcAlpha OneMinusSrcAlpha Zero One
#pragma zwrite off
#pragma offset -1 -1

#pragma vertex
uniform mat4 _MatrixShadowWorldMatrix;
out float vFog;
void main() {
    vec4 pressed = _MatrixShadowWorldMatrix * vec4(SvObjectToWorldPos(sv_Position), 1.0);
    vec3 world = pressed.xyz / (abs(pressed.w) > 1e-6 ? pressed.w : 1.0);
    world.y += 0.02;
    vFog = SvFogFactor(length(world - sv_CameraPosition.xyz));
    gl_Position = SvWorldToClip(world);
}

#pragma fragment
uniform vec4 _MatrixShadowColor;
in float vFog;
void main() { sv_Target = vec4(_MatrixShadowColor.rgb, _MatrixShadowColor.a * 0.55 * vFog); }
