// Stylised gradient lighting for low-poly surfaces: a soft band between the shadow and lit
// colours, a specular band, a rim band, contact occlusion and distance fog towards the horizon.
// Faces are flat, so lighting each vertex gives the same result as lighting each pixel at a
// fraction of the cost on software rasterisers; the fragment stage only writes the colour.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in float a_occlusion;

uniform mat4 u_model;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec4 u_lightColor;
uniform vec4 u_skyHorizon;
uniform vec2 u_fog;

uniform vec4 _LitColor;
uniform vec4 _ShadowColor;
uniform vec4 _SpecColor;
uniform vec4 _RimColor;
uniform float _SpecStart;
uniform float _SpecEnd;
uniform float _SpecStrength;
uniform float _RimStart;
uniform float _RimEnd;
uniform float _RimStrength;

out vec4 v_color;

void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec3 n = normalize(mat3(u_model) * a_normal);
    vec3 l = -normalize(u_lightDir);
    vec3 toCamera = u_cameraPos - world.xyz;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);

    float ndl = dot(n, l);
    float lit = smoothstep(-0.1, 0.35, ndl);
    // Faces turned away keep some shape: those facing up catch more of the sky.
    float sky = 0.5 + 0.5 * n.y;
    vec3 shadow = _ShadowColor.rgb * mix(0.85, 1.05, sky);
    vec3 base = mix(shadow, _LitColor.rgb * u_lightColor.rgb * mix(0.9, 1.0, ndl), lit) * a_color.rgb;

    vec3 h = normalize(l + v);
    float spec = smoothstep(_SpecStart, _SpecEnd, dot(n, h)) * _SpecStrength * lit;
    float rim = smoothstep(_RimStart, _RimEnd, 1.0 - max(dot(n, v), 0.0)) * _RimStrength;
    vec3 color = (base + _SpecColor.rgb * spec + _RimColor.rgb * rim) * a_occlusion;

    if (u_fog.y > u_fog.x) color = mix(color, u_skyHorizon.rgb, smoothstep(u_fog.x, u_fog.y, dist) * 0.85);
    v_color = vec4(color, _LitColor.a * a_color.a);
    gl_Position = u_viewProj * world;
}
