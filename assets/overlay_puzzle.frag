// Tiles with a colour overlay: the tile as drawn, blended towards the overlay colour by the
// overlay's strength (its fourth component), the outline kept by scaling the overlay with alpha.
#ifdef GL_ES
precision lowp float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_overlayColor;

void main() {
    vec4 color = v_fragmentColor * texture2D(u_texture0, v_texCoord);
    gl_FragColor = vec4(mix(color.rgb, u_overlayColor.rgb * color.a, u_overlayColor.a), color.a);
}
