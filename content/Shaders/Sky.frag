// A vertical gradient: bottom colour, a bright horizon band low on the screen, then the top.
uniform vec4 u_skyTop;
uniform vec4 u_skyHorizon;
uniform vec4 u_skyBottom;
uniform vec2 u_viewport;

layout(location = 0) out vec4 fragColor;

void main() {
    float t = gl_FragCoord.y / max(u_viewport.y, 1.0);
    vec3 color = t < 0.35 ? mix(u_skyBottom.rgb, u_skyHorizon.rgb, smoothstep(0.0, 0.35, t))
                          : mix(u_skyHorizon.rgb, u_skyTop.rgb, smoothstep(0.35, 1.0, t));
    fragColor = vec4(color, 1.0);
}
