// Camera-facing particle quads and trail strips, built on the CPU in world space.
// The occlusion slot carries the particle style (0 round, 1 square).
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in float a_occlusion;
uniform mat4 u_viewProj;
out vec4 v_color;
out vec2 v_uv;
out float v_style;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_style = a_occlusion;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
