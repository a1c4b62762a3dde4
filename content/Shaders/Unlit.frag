// Flat colour: the material's _Color times the vertex colour and _MainTex.
in vec4 v_color;
in vec2 v_uv;

uniform vec4 _Color;
uniform sampler2D _MainTex;

layout(location = 0) out vec4 fragColor;

void main() { fragColor = _Color * v_color * texture(_MainTex, v_uv); }
