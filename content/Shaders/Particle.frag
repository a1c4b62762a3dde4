in vec4 v_color;
in vec2 v_uv;
in float v_style;
layout(location = 0) out vec4 fragColor;
void main() {
    float a = 1.0;
    if (v_style < 0.5) {
        float r = length(v_uv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.35, 1.0, r);
    }
    a *= v_color.a;
    if (a <= 0.004) discard;
    fragColor = vec4(v_color.rgb, a);
}
