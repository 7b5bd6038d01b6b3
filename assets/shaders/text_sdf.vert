#version 300 es
// Distance-field text: quads from the text layout, positions in box units mapped by u_matrix.
uniform mat4 u_matrix;

in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;

out vec2 v_uv;
out vec4 v_color;

void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);
}
