// The sky gradient: bands over the whole screen at the far plane, coloured by the renderer from
// the camera's sky colours. Drawn after the opaque geometry, it only fills uncovered pixels.
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 a_color;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = vec4(a_position.xy, 1.0, 1.0);
}
