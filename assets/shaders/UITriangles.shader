// A field of faint triangles over an image's rectangle: 50 triangles read from a 50 x 3 data texture (row 0 the
// corners' x, row 1 their y, both 0..1 across the quad; row 2 the colour), each tested per pixel and added up.
// Clipped like UI.shader.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma ztest Always
#pragma cull off
#pragma property _TriangleData black

#pragma vertex
out vec2 vUV;
out vec4 vColor;
out vec2 vCanvas;
flat out vec4 vClip;

void main() {
    vUV = sv_UV0;
    vColor = sv_Color;
    vCanvas = sv_Position.xy;
    vClip = sv_Tangent;
    gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position));
}

#pragma fragment
const int kTriangles = 50;
uniform sampler2D _TriangleData;
in vec2 vUV;
in vec4 vColor;
in vec2 vCanvas;
flat in vec4 vClip;

float Side(vec2 p, vec2 a, vec2 b) { return (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y); }

void main() {
    vec2 inside = step(vClip.xy, vCanvas) * step(vCanvas, vClip.zw);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < kTriangles; ++i) {
        vec4 xs = texelFetch(_TriangleData, ivec2(i, 0), 0);
        vec4 ys = texelFetch(_TriangleData, ivec2(i, 1), 0);
        vec4 c = texelFetch(_TriangleData, ivec2(i, 2), 0);
        if (c.a <= 0.0) continue;
        vec2 a = vec2(xs.x, ys.x), b = vec2(xs.y, ys.y), d = vec2(xs.z, ys.z);
        float s1 = Side(vUV, a, b), s2 = Side(vUV, b, d), s3 = Side(vUV, d, a);
        bool neg = s1 < 0.0 || s2 < 0.0 || s3 < 0.0;
        bool pos = s1 > 0.0 || s2 > 0.0 || s3 > 0.0;
        if (!(neg && pos)) sum += vec4(c.rgb * c.a, c.a);
    }
    float alpha = clamp(sum.a, 0.0, 1.0) * vColor.a * inside.x * inside.y;
    if (alpha <= 0.002) discard;
    sv_Target = vec4(sum.rgb / max(sum.a, 1e-4) * vColor.rgb, alpha);
}
