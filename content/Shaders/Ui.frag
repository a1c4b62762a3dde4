// Straight alpha: the texture (white when none) times the vertex colour, brightened where a
// shine band passes (brightness 0: no band).
in vec4 v_color;
in vec2 v_uv;
in vec4 v_shine;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, v_uv) * v_color;
    if (v_shine.z > 0.0) {
        float band = 1.0 - smoothstep(0.0, v_shine.y, abs(v_shine.w - v_shine.x));
        c.rgb = min(c.rgb + vec3(v_shine.z * band), vec3(1.0));
    }
    fragColor = c;
}
