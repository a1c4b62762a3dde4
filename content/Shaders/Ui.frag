// Straight alpha: the texture (white when none) times the vertex colour.
in vec4 v_color;
in vec2 v_uv;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = texture(_MainTex, v_uv) * v_color; }
