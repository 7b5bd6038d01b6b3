#version 300 es
// Distance-field text with outline and glow. The atlas holds one channel: 0.5 on the outline, rising inwards by
// 1 / (2 * spread) per texel. Widths below are fractions of the spread (see SdfStyle). Output is straight alpha.
precision mediump float;

const float kSpread = 8.0;  // Texels; must match Font::kFieldSpread.

uniform sampler2D u_atlas;
uniform vec4 u_faceColor;
uniform float u_faceDilate;
uniform float u_faceSoftness;
uniform float u_outlineWidth;
uniform vec4 u_outlineColor;
uniform vec4 u_glowColor;
uniform vec2 u_glowOffset;  // Atlas coordinates (SdfStyle::GlowOffsetInAtlas).
uniform float u_glowOuter;
uniform float u_glowSoftness;

in vec2 v_uv;
in vec4 v_color;

out vec4 fragColor;

// Draws `above` (straight alpha) over `premultipliedBelow`; the result is premultiplied.
vec4 Over(vec4 premultipliedBelow, vec4 above) {
    return vec4(above.rgb * above.a, above.a) + premultipliedBelow * (1.0 - above.a);
}

void main() {
    float field = texture(u_atlas, v_uv).r;

    // Half a screen pixel in field units, from how many texels one pixel covers: edges stay crisp at any size.
    vec2 texels = v_uv * vec2(textureSize(u_atlas, 0));
    float texelsPerPixel = 0.5 * (length(dFdx(texels)) + length(dFdy(texels)));
    float smoothing = max(0.25 * texelsPerPixel / kSpread, 1e-4) + 0.5 * u_faceSoftness;

    float edge = 0.5 - 0.5 * u_faceDilate;
    float faceAlpha = smoothstep(edge - smoothing, edge + smoothing, field);
    vec4 face = v_color * u_faceColor;
    face.a *= faceAlpha;

    float outlineEdge = edge - 0.5 * u_outlineWidth;
    float outlineAlpha = smoothstep(outlineEdge - smoothing, outlineEdge + smoothing, field);
    outlineAlpha *= clamp(0.5 * u_outlineWidth / smoothing, 0.0, 1.0);
    vec4 outline = vec4(u_outlineColor.rgb, u_outlineColor.a * outlineAlpha * v_color.a);

    float glowField = texture(u_atlas, v_uv - u_glowOffset).r;
    float reach = max(0.5 * u_glowOuter, 1e-4);
    float glow = clamp(1.0 + (glowField - edge) / reach, 0.0, 1.0);
    glow = pow(glow, 1.0 + 4.0 * (1.0 - u_glowSoftness));
    vec4 glowColor = vec4(u_glowColor.rgb, u_glowColor.a * glow * v_color.a);

    vec4 result = Over(Over(vec4(0.0), glowColor), outline);
    result = Over(result, face);
    fragColor = result.a > 0.0 ? vec4(result.rgb / result.a, result.a) : vec4(0.0);
}
