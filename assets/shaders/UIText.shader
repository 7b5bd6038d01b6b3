// Distance-field text of the interface, with outline and glow, clipped like UI.shader. The atlas holds the field in
// every channel: 0.5 on the outline, rising inwards by 1 / (2 * spread) per texel. Widths are fractions of the
// spread; the glow offset is in em, y up. Output is straight alpha. A text's look (the values of its material) is one
// of the draw's table "_Looks", which its vertices name by uv1.x, so that texts in many looks share a draw.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma ztest Always
#pragma cull off
#pragma property _MainTex black
#pragma property _FaceColor 1 1 1 1
#pragma property _OutlineColor 0 0 0 1
#pragma property _GlowColor 0 0 0 0
#pragma property _GlowOuter 1
#pragma property _GlowSoftness 0.5

#pragma vertex
const int kLookVectors = 5;    // Text::kLookVectors
const int kLooksPerDraw = 16;  // Text::kLooksPerDraw

// Each look: face colour, outline colour, glow colour, (face dilate, face softness, outline width, glow outer),
// (glow offset x, glow offset y, glow softness, unused).
uniform vec4 _Looks[kLookVectors * kLooksPerDraw];
out vec2 vUV;
out vec4 vColor;
out vec2 vCanvas;
flat out vec4 vClip;
flat out vec4 vFaceColor;
flat out vec4 vOutlineColor;
flat out vec4 vGlowColor;
flat out vec4 vWidths;
flat out vec4 vGlow;

void main() {
    vUV = sv_UV0;
    vColor = sv_Color;
    vCanvas = sv_Position.xy;
    vClip = sv_Tangent;
    int look = clamp(int(sv_UV1.x + 0.5), 0, kLooksPerDraw - 1) * kLookVectors;
    vFaceColor = _Looks[look];
    vOutlineColor = _Looks[look + 1];
    vGlowColor = _Looks[look + 2];
    vWidths = _Looks[look + 3];
    vGlow = _Looks[look + 4];
    gl_Position = SvWorldToClip(SvObjectToWorldPos(sv_Position));
}

#pragma fragment
const float kSpread = 8.0;        // Texels; Font::kFieldSpread.
const float kTexelsPerEm = 64.0;  // Font::kFieldPixelsPerEm.

uniform sampler2D _MainTex;
in vec2 vUV;
in vec4 vColor;
in vec2 vCanvas;
flat in vec4 vClip;
flat in vec4 vFaceColor;
flat in vec4 vOutlineColor;
flat in vec4 vGlowColor;
flat in vec4 vWidths;
flat in vec4 vGlow;

// Draws `above` (straight alpha) over `premultipliedBelow`; the result is premultiplied.
vec4 Over(vec4 premultipliedBelow, vec4 above) {
    return vec4(above.rgb * above.a, above.a) + premultipliedBelow * (1.0 - above.a);
}

void main() {
    vec2 inside = step(vClip.xy, vCanvas) * step(vCanvas, vClip.zw);
    if (inside.x * inside.y <= 0.0) discard;
    vec2 atlasSize = vec2(textureSize(_MainTex, 0));
    float field = texture(_MainTex, vUV).r;
    float faceDilate = vWidths.x;
    float faceSoftness = vWidths.y;
    float outlineWidth = vWidths.z;
    float glowOuter = vWidths.w;
    float glowSoftness = vGlow.z;

    // Half a screen pixel in field units, from how many texels one pixel covers: edges stay crisp at any size.
    vec2 texels = vUV * atlasSize;
    float texelsPerPixel = 0.5 * (length(dFdx(texels)) + length(dFdy(texels)));
    float smoothing = max(0.25 * texelsPerPixel / kSpread, 1e-4) + 0.5 * faceSoftness;

    float edge = 0.5 - 0.5 * faceDilate;
    float faceAlpha = smoothstep(edge - smoothing, edge + smoothing, field);
    vec4 face = vColor * vFaceColor;
    face.a *= faceAlpha;

    float outlineEdge = edge - 0.5 * outlineWidth;
    float outlineAlpha = smoothstep(outlineEdge - smoothing, outlineEdge + smoothing, field);
    outlineAlpha *= clamp(0.5 * outlineWidth / smoothing, 0.0, 1.0);
    vec4 outline = vec4(vOutlineColor.rgb, vOutlineColor.a * outlineAlpha * vColor.a);

    vec2 glowShift = vec2(vGlow.x, -vGlow.y) * kTexelsPerEm / atlasSize;
    float glowField = texture(_MainTex, vUV - glowShift).r;
    float reach = max(0.5 * glowOuter, 1e-4);
    float glow = clamp(1.0 + (glowField - edge) / reach, 0.0, 1.0);
    glow = pow(glow, 1.0 + 4.0 * (1.0 - glowSoftness));
    vec4 glowColor = vec4(vGlowColor.rgb, vGlowColor.a * glow * vColor.a);

    vec4 result = Over(Over(vec4(0.0), glowColor), outline);
    result = Over(result, face);
    if (result.a <= 0.002) discard;
    sv_Target = vec4(result.rgb / result.a, result.a);
}
