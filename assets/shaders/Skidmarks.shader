// Tyre marks on the ground: the material's colour, faded by each mark's intensity in the vertex alpha, with fog.
#pragma tag RenderType Transparent
#pragma queue 3000
#pragma blend SrcAlpha OneMinusSrcAlpha One OneMinusSrcAlpha
#pragma zwrite off
#pragma property _Color 0.05 0.05 0.06 0.85

// The particles' vertex stage, whose code their draws have generated: the vertex colour, whose alpha is the mark's
// intensity, and the fog.
#pragma vertex Particle

#pragma fragment
uniform vec4 _Color;
in vec2 vUV;
in vec4 vColor;
in float vFog;

void main() {
    float keep = SvKeepsOutputs(vec4(vUV, vColor.r, vColor.g + vColor.b));
    sv_Target = vec4(SvApplyFog(_Color.rgb, vFog), _Color.a * vColor.a * keep);
}
