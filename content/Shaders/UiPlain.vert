// UI quads in screen pixels, origin at the bottom left (as Ui.vert), for triangles drawn without a texture.
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
uniform vec2 u_viewport;
out vec4 v_color;
out vec2 v_uv;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    gl_Position = vec4(a_position.xy / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
