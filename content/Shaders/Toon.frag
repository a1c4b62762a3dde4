// The colour was worked out per vertex (see Toon.vert).
in vec4 v_color;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = v_color; }
