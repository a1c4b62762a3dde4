// UI quads in screen pixels, origin at the bottom left. The shine of a graphic rides in the
// normal (band place, width, brightness) and the occlusion slot (the vertex's place along the
// graphic's diagonal).
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in float a_occlusion;
uniform vec2 u_viewport;
out vec4 v_color;
out vec2 v_uv;
out vec4 v_shine;
void main() {
    v_color = a_color;
    v_uv = a_uv;
    v_shine = vec4(a_normal, a_occlusion);
    gl_Position = vec4(a_position.xy / u_viewport * 2.0 - 1.0, 0.0, 1.0);
}
