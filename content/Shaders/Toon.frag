// Stylised gradient lighting: a soft band between the shadow and lit colours, a specular band,
// a rim band, contact occlusion and distance fog towards the horizon colour.
in vec3 v_worldPos;
in vec3 v_normal;
in vec4 v_color;
in float v_occlusion;

uniform vec3 u_cameraPos;
uniform vec3 u_lightDir;
uniform vec4 u_lightColor;
uniform vec4 u_skyTop;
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

layout(location = 0) out vec4 fragColor;

void main() {
    vec3 n = normalize(v_normal);
    vec3 l = -normalize(u_lightDir);
    vec3 toCamera = u_cameraPos - v_worldPos;
    float dist = length(toCamera);
    vec3 v = toCamera / max(dist, 1e-4);

    float ndl = dot(n, l);
    float lit = smoothstep(-0.1, 0.35, ndl);
    // Faces turned away keep some shape: those facing up catch more of the sky.
    float sky = 0.5 + 0.5 * n.y;
    vec3 shadow = _ShadowColor.rgb * mix(0.85, 1.05, sky);
    vec3 base = mix(shadow, _LitColor.rgb * u_lightColor.rgb * mix(0.9, 1.0, ndl), lit) * v_color.rgb;

    vec3 h = normalize(l + v);
    float spec = smoothstep(_SpecStart, _SpecEnd, dot(n, h)) * _SpecStrength * lit;
    float rim = smoothstep(_RimStart, _RimEnd, 1.0 - max(dot(n, v), 0.0)) * _RimStrength;
    vec3 color = base + _SpecColor.rgb * spec + _RimColor.rgb * rim;
    color *= v_occlusion;

    if (u_fog.y > u_fog.x) {
        float f = smoothstep(u_fog.x, u_fog.y, dist);
        color = mix(color, u_skyHorizon.rgb, f * 0.85);
    }
    fragColor = vec4(color, 1.0) * vec4(1.0, 1.0, 1.0, _LitColor.a * v_color.a);
}
