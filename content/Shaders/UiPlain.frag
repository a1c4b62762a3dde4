// The colour the texture would have given, already in the vertex colour (see UiBatch).
in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = v_color; }
