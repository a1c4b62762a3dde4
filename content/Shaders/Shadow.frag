in vec2 v_uv;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(v_uv);
    float a = (1.0 - smoothstep(0.15, 1.0, r)) * 0.38;
    if (a <= 0.002) discard;
    fragColor = vec4(0.12, 0.13, 0.25, a);
}
