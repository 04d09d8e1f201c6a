/*
 * Turns the text of a CSS colour into an opaque 8-bit sRGB value or a message saying what is wrong
 * with it. Parse picks the hex, keyword or function branch by the first character and drives one
 * Reader, whose position is the state that the parsing steps share. Functions pass through
 * ReadArguments and CheckOpaque before a converter sees the values. Lab, OKLab and most color()
 * input is brought to linear-light sRGB, then through GamutMap, then through the sRGB curve.
 * Parsing errors are thrown as Failure and become a result in ParseCssColour; MapIntoSrgb uses the
 * same gamut mapping without the parser.
 */
#include "base/CssColour.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

namespace {

// ---------------------------------------------------------------- matrices

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

// Treats the matrix as rows and the vector as a column, so nested calls read from the inside out:
// the innermost matrix is applied first.
constexpr Vec Apply(const Mat &m, const Vec &v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// The product does the work of b first and then of a, so the step nearest the input goes on the
// right. It is constexpr so that the combined matrices below are worked out at compile time.
constexpr Mat Multiply(const Mat &a, const Mat &b)
{
    Mat m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return m;
}

// The matrices of CSS Color 4's sample code, as rational numbers where it
// gives them so.
constexpr Mat LinearSrgbToXyz{{{506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
                               {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
                               {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270}}};
// The inverse of LinearSrgbToXyz. It expects XYZ relative to D65, so D50 values must pass through
// D50ToD65 before they come here.
constexpr Mat XyzToLinearSrgb{{{12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
                               {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
                               {705.0 / 12673, -2585.0 / 12673, 705.0 / 667}}};
// Like the other RGB matrices here, this expects channels already freed of their transfer curve;
// encoded values would give a wrong colour without any error.
constexpr Mat LinearP3ToXyz{{{608311.0 / 1250200, 189793.0 / 714400, 198249.0 / 1000160},
                             {35783.0 / 156275, 247089.0 / 357200, 198249.0 / 2500400},
                             {0.0, 32229.0 / 714400, 5220557.0 / 5000800}}};
constexpr Mat LinearA98ToXyz{{{573536.0 / 994567, 263643.0 / 1420810, 187206.0 / 994567},
                              {591459.0 / 1989134, 6239551.0 / 9945670, 374412.0 / 4972835},
                              {53769.0 / 1989134, 351524.0 / 4972835, 4929758.0 / 4972835}}};
constexpr Mat LinearRec2020ToXyz{{{63426534.0 / 99577255, 20160776.0 / 139408157, 47086771.0 / 278816314},
                                  {26158966.0 / 99577255, 472592308.0 / 697040785, 8267143.0 / 139408157},
                                  {0.0, 19567812.0 / 697040785, 295819943.0 / 278816314}}};
// ProPhoto is a D50 space.
constexpr Mat LinearProPhotoToXyzD50{{{0.79776664490064230, 0.13518129740053308, 0.03134773412839220},
                                      {0.28807482881940130, 0.71183523424187300, 0.00008993693872564},
                                      {0.0, 0.0, 0.82510460251046020}}};
// Bradford adaptation from D50 to D65.
constexpr Mat D50ToD65{{{0.955473421488075, -0.02309845494876471, 0.06325924320057072},
                        {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
                        {0.012314014864481998, -0.020507649298898964, 1.330365926242124}}};
// Takes D65 XYZ to the cone responses. The cube root belongs between this matrix and LmsToOklab,
// so these two cannot be merged into one.
constexpr Mat XyzToLms{{{0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
                        {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
                        {0.0481771893596242, 0.2642395317527308, 0.6335478284694309}}};
constexpr Mat LmsToXyz{{{1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
                        {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
                        {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816}}};
constexpr Mat LmsToOklab{{{0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
                          {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
                          {0.0259040424655478, 0.7827717124575296, -0.8086757549230774}}};
// Gives the cube roots of the cone responses, which the caller must still cube. The first column
// of ones means that a grey (a = b = 0) has three equal responses: L = 0.5 gives 0.5 in each, and
// 0.125 after cubing.
constexpr Mat OklabToLms{{{1.0, 0.3963377773761749, 0.2158037573099136},
                          {1.0, -0.1055613458156586, -0.0638541728258133},
                          {1.0, -0.0894841775298119, -1.2914855480194092}}};

// Straight between linear sRGB and OKLab's cone space, so that the gamut
// mapping's loop stays in linear light and needs no transfer curves.
constexpr Mat LinearSrgbToLms = Multiply(XyzToLms, LinearSrgbToXyz);
// The factors stand in the reverse order of use: cone space to XYZ first, then XYZ to linear sRGB.
constexpr Mat LmsToLinearSrgb = Multiply(XyzToLinearSrgb, LmsToXyz);

// ------------------------------------------------------- transfer curves

// sRGB's curve, extended to negative values by symmetry as CSS does.
double SrgbToLinear(double c)
{
    // The curve works on the magnitude because std::pow of a negative base with a fractional
    // exponent is NaN; wide-gamut colours do have negative channels.
    const double a = std::abs(c);
    // Near black the curve is a straight line, above that a power. For example 0.5 takes the power
    // branch and gives about 0.214, and -0.5 gives about -0.214.
    const double v = a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4);
    return std::copysign(v, c);
}

// Undoes SrgbToLinear, again by magnitude and sign. The limit 0.0031308 is the linear counterpart
// of 0.04045, since 0.0031308 * 12.92 is about 0.04045.
double LinearToSrgb(double c)
{
    const double a = std::abs(c);
    const double v = a <= 0.0031308 ? a * 12.92 : 1.055 * std::pow(a, 1 / 2.4) - 0.055;
    return std::copysign(v, c);
}

// A pure power with exponent 563/256, about 2.2, and no straight part near black. The sign is put
// back afterwards.
double A98ToLinear(double c)
{
    return std::copysign(std::pow(std::abs(c), 563.0 / 256), c);
}

double ProPhotoToLinear(double c)
{
    // The two branches meet here: 0.03125 / 16 and 0.03125 to the power 1.8 are both 2^-9, about
    // 0.00195, so the curve has no jump.
    constexpr double Et2 = 16.0 / 512;
    const double a = std::abs(c);
    // The straight branch divides c itself and so keeps the sign; the power branch has to restore
    // it.
    return a <= Et2 ? c / 16 : std::copysign(std::pow(a, 1.8), c);
}

double Rec2020ToLinear(double c)
{
    constexpr double Alpha = 1.09929682680944;
    constexpr double Beta = 0.018053968510807;
    const double a = std::abs(c);
    // The limit is given in linear light, so Beta * 4.5, about 0.081, is its place on the encoded
    // side. Below it the curve is a line of slope 1 / 4.5.
    return a < Beta * 4.5 ? c / 4.5 : std::copysign(std::pow((a + Alpha - 1) / Alpha, 1 / 0.45), c);
}

// Works on its own copy of the vector, so the caller's colour stays as it was. The curve sees one
// channel at a time, which is why it must come before or after a matrix and cannot be folded into
// one.
Vec EachChannel(Vec v, double (*curve)(double))
{
    for (double &c : v)
        c = curve(c);
    return v;
}

// The way back from LinearSrgbToOklab. Channels may come out below 0 or above 1, which is how
// GamutMap learns that a colour lies outside sRGB.
Vec OklabToLinearSrgb(const Vec &lab)
{
    Vec lms = Apply(OklabToLms, lab);
    // Cubing keeps the sign, so negative cone responses survive the round trip.
    for (double &c : lms)
        c = c * c * c;
    return Apply(LmsToLinearSrgb, lms);
}

// The cube root, from an estimate the exponent gives (within 6 %), refined
// twice by Halley's method, which triples the correct digits each time
// (to about 1e-12, far below what deltaE OK tells apart); std::cbrt is most
// of the gamut mapping's time.
double CubeRoot(double x)
{
    const double a = std::abs(x);
    // Zero, tiny values, infinity and NaN would upset the exponent trick below, so the library
    // takes them. The condition is negated so that NaN, which fails a comparison, lands here too.
    if (!(a > 1e-300) || !std::isfinite(a))
        return std::cbrt(x);
    std::uint64_t bits;
    // Copying the bytes is the defined way to read a double's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&bits, &a, sizeof bits);
    // Dividing the bits by 3 roughly divides the exponent by 3 but shrinks its bias as well; the
    // constant puts the lost part back. For 1.0 the estimate comes to about 0.983.
    bits = bits / 3 + 0x2A9F7893782DA1CEull;
    double y;
    std::memcpy(&y, &bits, sizeof y);
    for (int i = 0; i < 2; ++i) {
        const double y3 = y * y * y;
        // The factor becomes 1 once y3 equals a, so a finished root stays put. Both y and a are
        // positive here, so the divisor cannot be zero.
        y *= (y3 + 2 * a) / (2 * y3 + a);
    }
    return std::copysign(y, x);
}

// Expects linear channels, not encoded ones, and accepts those outside 0 to 1, because CubeRoot
// carries the sign through.
Vec LinearSrgbToOklab(const Vec &rgb)
{
    Vec lms = Apply(LinearSrgbToLms, rgb);
    for (double &c : lms)
        c = CubeRoot(c);
    return Apply(LmsToOklab, lms);
}

// Inverts the CIE Lab formulas: L gives the middle term, a and b shift it to either side, and the
// results are scaled by the white point. The XYZ is relative to D50 and must be adapted before
// XyzToLinearSrgb.
Vec LabToXyzD50(double l, double a, double b)
{
    constexpr double Kappa = 24389.0 / 27;
    constexpr double Epsilon = 216.0 / 24389;
    // The D50 white as XYZ with Y = 1, derived from its chromaticity x = 0.3457, y = 0.3585: X is
    // x / y and Z is (1 - x - y) / y.
    constexpr Vec WhiteD50{0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};
    const double f1 = (l + 16) / 116;
    const double f0 = a / 500 + f1;
    const double f2 = f1 - b / 200;
    const double x = f0 * f0 * f0 > Epsilon ? f0 * f0 * f0 : (116 * f0 - 16) / Kappa;
    // Kappa * Epsilon is 8, so lightness above 8 takes the cube and darker values the straight
    // part. For l = 50, f1 is 66 / 116, about 0.569, and y about 0.184.
    const double y = l > Kappa * Epsilon ? f1 * f1 * f1 : l / Kappa;
    const double z = f2 * f2 * f2 > Epsilon ? f2 * f2 * f2 : (116 * f2 - 16) / Kappa;
    return {x * WhiteD50[0], y * WhiteD50[1], z * WhiteD50[2]};
}

// ----------------------------------------------------------- gamut mapping

// Below this a channel's excess is taken for rounding noise of the matrices
// and of values given to a few decimals (a quarter of a unit at most).
constexpr double GamutSlack = 7.5e-5;

// The slack applies at both ends: 1.00005 passes and 1.0001 does not. A colour that passes may
// therefore still lie a trace outside 0 to 1 and needs Clip.
bool InSrgb(const Vec &linear)
{
    return std::all_of(linear.begin(), linear.end(),
                       [](double c) { return c >= -GamutSlack && c <= 1 + GamutSlack; });
}

// Cutting channels one by one can shift hue and lightness, so GamutMap uses it where the excess is
// within the slack or checks the damage with DeltaEOk.
Vec Clip(Vec linear)
{
    for (double &c : linear)
        c = std::clamp(c, 0.0, 1.0);
    return linear;
}

// The plain distance in OKLab. Both arguments must be OKLab triples; linear RGB would compile just
// as well and give a meaningless number.
double DeltaEOk(const Vec &a, const Vec &b)
{
    const double dl = a[0] - b[0], da = a[1] - b[1], db = a[2] - b[2];
    return std::sqrt(dl * dl + da * da + db * db);
}

// CSS Color 4's binary search on OKLCH chroma with the local deltaE check,
// on a linear-light sRGB colour; the result lies in sRGB.
Vec GamutMap(const Vec &linear, bool *mapped)
{
    *mapped = false;
    // Colours already inside keep their channels apart from the slack, which Clip removes so that
    // the result keeps strictly to 0 to 1.
    if (InSrgb(linear))
        return Clip(linear);
    *mapped = true;
    // The untouched OKLab value is the reference: its lightness and hue are held fixed below while
    // the chroma shrinks.
    const Vec lab = LinearSrgbToOklab(linear);
    // The lightness came through the matrices, so an L of exactly 1 or 0
    // may be off in its last digits.
    constexpr double LightnessSlack = 1e-7;
    // At the lightness of white or of black no chroma fits into sRGB, so the answer is known
    // without a search. These exits still report the colour as mapped.
    if (lab[0] >= 1 - LightnessSlack)
        return {1, 1, 1};
    if (lab[0] <= LightnessSlack)
        return {0, 0, 0};
    // The distance at which a clipped colour stops passing for the unclipped one.
    constexpr double Jnd = 0.02;
    // Serves twice: as the width of the chroma interval at which the search stops, and as how
    // close to Jnd a difference must come to end it early.
    constexpr double Epsilon = 0.0001;
    // For a grey, atan2 of two zeros is 0 and the chroma is 0 too, so the hue has no effect.
    const double hue = std::atan2(lab[2], lab[1]);
    const double cosHue = std::cos(hue), sinHue = std::sin(hue);
    auto atChroma = [&](double chroma) { return Vec{lab[0], chroma * cosHue, chroma * sinHue}; };

    // Tries the cheap answer first: if plain clipping moves the colour by less than Jnd, no chroma
    // needs to be given up and the search is skipped.
    Vec clipped = Clip(linear);
    if (DeltaEOk(LinearSrgbToOklab(clipped), lab) < Jnd)
        return clipped;
    // The search starts from the grey of this lightness, which lies inside sRGB because white and
    // black have been dealt with above.
    double low = 0;
    // The colour's own chroma is the upper end, since clipping it there proved too coarse. The
    // interval halves in each round: from 0.4 it takes 12 rounds to get below 0.0001.
    double high = std::hypot(lab[1], lab[2]);
    // True as long as low is a chroma whose colour fits unclipped. Once low has moved past the
    // boundary, larger chromas lie outside as well, so the test for being inside is dropped.
    bool lowInGamut = true;
    while (high - low > Epsilon) {
        const double chroma = (low + high) / 2;
        const Vec current = atChroma(chroma);
        const Vec currentLinear = OklabToLinearSrgb(current);
        if (lowInGamut && InSrgb(currentLinear)) {
            // This chroma fits without clipping, so the answer has at least this much and the
            // lower half is discarded.
            low = chroma;
            continue;
        }
        clipped = Clip(currentLinear);
        // Compares the clipped colour with the candidate of the same chroma, not with the original
        // colour: the question is how much clipping alone distorts at this point.
        const double e = DeltaEOk(LinearSrgbToOklab(clipped), current);
        if (e < Jnd) {
            // A difference just under Jnd, from 0.0199 up to 0.02, is as much chroma as the rule
            // allows, so the search ends here.
            if (Jnd - e < Epsilon)
                return clipped;
            // Outside the gamut but hardly changed by clipping, so a larger chroma may still do;
            // low moves up although its colour does not fit unclipped.
            lowInGamut = false;
            low = chroma;
        } else {
            // Clipping distorts too much here, so the chroma has to come down.
            high = chroma;
        }
    }
    return clipped;
}

// Clamping first keeps the result within 0 to 255, as ToRgb requires. std::lround rounds halves
// away from zero, so 0.5 becomes 127.5 and then 128.
int Channel(double encoded)
{
    return int(std::lround(std::clamp(encoded, 0.0, 1.0) * 255));
}

// Nothing is masked, so each part must already be 0 to 255; a larger one would spill into its
// neighbour. The top byte stays 0.
Rgb ToRgb(int r, int g, int b)
{
    return Rgb(r) << 16 | Rgb(g) << 8 | Rgb(b);
}

// Expects gamma-encoded channels; linear ones must go through LinearToSrgb first.
Rgb EncodedToRgb(const Vec &encoded)
{
    return ToRgb(Channel(encoded[0]), Channel(encoded[1]), Channel(encoded[2]));
}

// The common exit for colours that may lie outside sRGB. The mapping comes before the curve
// because GamutMap works in linear light.
CssColour FromLinear(const Vec &linear)
{
    CssColour colour;
    // GamutMap writes the flag straight into the result, so the caller can tell that the colour
    // was changed to fit.
    const Vec inside = GamutMap(linear, &colour.mapped);
    colour.rgb = EncodedToRgb(EachChannel(inside, LinearToSrgb));
    return colour;
}

// ------------------------------------------------------------ named colours

struct NamedColour {
    // Lower-case ASCII, since the lookup compares it with what LowerName has written.
    const char *name;
    Rgb rgb;
};

// Sorted by name, for the binary search.
constexpr NamedColour NamedColours[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xADFF2F}, {"grey", 0x808080}, {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3}, {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399}, {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072},
    {"sandybrown", 0xF4A460}, {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D},
    {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD}, {"slategray", 0x708090},
    {"slategrey", 0x708090}, {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4},
    {"tan", 0xD2B48C}, {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347},
    {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF},
    {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32},
};

// The system colours follow the reader's system, so no one value stands for them.
constexpr const char *SystemColours[] = {
    "accentcolor", "accentcolortext", "activeborder", "activecaption", "activetext", "appworkspace",
    "background", "buttonborder", "buttonface", "buttonhighlight", "buttonshadow", "buttontext",
    "canvas", "canvastext", "captiontext", "field", "fieldtext", "graytext", "highlight",
    "highlighttext", "inactiveborder", "inactivecaption", "inactivecaptiontext", "infobackground",
    "infotext", "linktext", "mark", "marktext", "menu", "menutext", "scrollbar", "selecteditem",
    "selecteditemtext", "threeddarkshadow", "threedface", "threedhighlight", "threedlightshadow",
    "threedshadow", "visitedtext", "window", "windowframe", "windowtext",
};

// ASCII lower case of a short name; anything longer than a name is no name.
bool LowerName(QStringView text, char *out, qsizetype room)
{
    // The room includes the closing zero, so a buffer of 8 takes at most 7 characters. Checking
    // here keeps the loop and the terminator inside the buffer.
    if (text.size() >= room)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // The case is changed by hand, so the result does not depend on the locale. A character
        // other than a letter, digit or hyphen makes the whole name fail, which leaves the buffer
        // half written; read it only after true.
        if (c >= u'A' && c <= u'Z')
            out[i] = char(c - u'A' + 'a');
        else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-')
            out[i] = char(c);
        else
            return false;
    }
    // The callers compare with std::strcmp and rely on this terminator.
    out[text.size()] = '\0';
    return true;
}

// ------------------------------------------------------------------ tokens

bool IsSpace(QChar c)
{
    // These are the blanks CSS knows; QChar::isSpace would also accept others, such as the
    // no-break space.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsNameChar(QChar c)
{
    const char16_t u = c.unicode();
    // Characters beyond ASCII count as part of a name, as in CSS, so a foreign word is read whole
    // and can be quoted whole in a message.
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
           || u == u'_' || u > 0x7F;
}

bool IsDigit(QChar c)
{
    // ASCII digits alone, unlike QChar::isDigit: Number narrows what passes here to char, which
    // would garble the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

// What the parsing steps throw. The message is shown as it stands, so it has to make sense without
// its context.
struct Failure {
    QString message;
};

// Other marks a unit that Reader::Number does not know; Number throws on it before returning, so
// its callers get one of the first three.
enum class Unit { None, Percent, Degrees, Other };

// One argument as written, before its meaning is known. A percentage keeps its own figure, so 50%
// is stored as 50 and scaled later by Scaled; "none" is Missing and leaves the number at 0.
struct Value {
    enum Kind { Number, Percent, Angle, Missing } kind = Number;
    double number = 0; // degrees for an angle
};

// A cursor over the text that moves forward as tokens are taken. It holds a view and not a copy,
// so the text must outlive the Reader and the names it returns.
class Reader {
public:
    explicit Reader(QStringView text)
        : m_text(text)
    {}

    // Blanks and comments, which CSS lets stand between any two tokens.
    void SkipSpace()
    {
        while (m_at < m_text.size()) {
            if (IsSpace(m_text[m_at])) {
                ++m_at;
            } else if (m_text[m_at] == u'/' && m_at + 1 < m_text.size() && m_text[m_at + 1] == u'*') {
                const qsizetype end = m_text.indexOf(u"*/", m_at + 2);
                if (end < 0)
                    throw Failure{QStringLiteral("a comment that does not end")};
                m_at = end + 2;
            } else {
                // A slash without a star is left alone, because ReadArguments needs it as the
                // separator before the alpha.
                return;
            }
        }
    }

    bool AtEnd() const { return m_at >= m_text.size(); }
    // At the end this is a null character, which matches none of the characters the parser looks
    // for, so callers can test it without checking AtEnd first.
    QChar Peek() const { return AtEnd() ? QChar() : m_text[m_at]; }
    // Moves on a match and otherwise leaves the position alone, so several candidates can be tried
    // in turn.
    bool Take(QChar c)
    {
        if (Peek() != c)
            return false;
        ++m_at;
        return true;
    }

    // May return an empty view, as after "#" with nothing behind it; the callers deal with that.
    // Digits and hyphens count, so hex digits can be read with it too.
    QStringView Name()
    {
        const qsizetype from = m_at;
        while (m_at < m_text.size() && IsNameChar(m_text[m_at]))
            ++m_at;
        return m_text.sliced(from, m_at - from);
    }

    // Looks ahead without moving. A sign and a point may come before the first digit, so "-.5" is
    // a number while "-" and ".x" are not.
    bool AtNumber() const
    {
        qsizetype i = m_at;
        if (i < m_text.size() && (m_text[i] == u'+' || m_text[i] == u'-'))
            ++i;
        if (i < m_text.size() && m_text[i] == u'.')
            ++i;
        return i < m_text.size() && IsDigit(m_text[i]);
    }

    // A number token as CSS reads one, with its unit.
    double Number(Unit *unit)
    {
        // Holds up to 63 characters; a longer number is refused by put instead of being cut short,
        // which would change its value.
        char buffer[64];
        int n = 0;
        auto put = [&](QChar c) {
            if (n >= int(sizeof buffer) - 1)
                throw Failure{QStringLiteral("a number too long")};
            buffer[n++] = char(c.unicode());
        };
        // A leading plus is dropped because std::from_chars does not accept one; the minus is
        // kept.
        if (Peek() == u'+')
            ++m_at;
        else if (Peek() == u'-')
            put(m_text[m_at++]);
        while (IsDigit(Peek()))
            put(m_text[m_at++]);
        // The point belongs to the number if a digit follows. In "5." it stays unread and is then
        // reported as out of place.
        if (Peek() == u'.' && m_at + 1 < m_text.size() && IsDigit(m_text[m_at + 1])) {
            put(m_text[m_at++]);
            while (IsDigit(Peek()))
                put(m_text[m_at++]);
        }
        // An "e" can begin an exponent or a unit, and the digit after it decides: "2e3" is 2000,
        // while "1em" is the number 1 with the unit "em".
        if ((Peek() == u'e' || Peek() == u'E') && m_at + 1 < m_text.size()) {
            // i ends up on the first character after "e" and an optional sign, so nothing is
            // consumed until a digit has been seen there.
            qsizetype i = m_at + 1;
            if (m_text[i] == u'+' || m_text[i] == u'-')
                ++i;
            if (i < m_text.size() && IsDigit(m_text[i])) {
                put(u'e');
                // The increment steps over the "e", which has already been put; the loop then
                // copies the sign, if there is one.
                for (++m_at; m_at < i; ++m_at)
                    put(m_text[m_at]);
                while (IsDigit(Peek()))
                    put(m_text[m_at++]);
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(buffer, buffer + n, value);
        // Both checks matter: the error code reports values beyond a double, and the end pointer
        // shows that the whole buffer was used.
        if (error != std::errc() || end != buffer + n || !std::isfinite(value))
            throw Failure{QStringLiteral("a number out of range")};

        *unit = Unit::None;
        if (Take(u'%')) {
            *unit = Unit::Percent;
        } else if (IsNameChar(Peek()) && !IsDigit(Peek())) {
            // Room for 7 characters, more than the longest known unit needs. A longer one fails in
            // LowerName and counts as Other.
            char name[8];
            const QStringView text = Name();
            if (!LowerName(text, name, sizeof name)) {
                *unit = Unit::Other;
            } else if (!std::strcmp(name, "deg")) {
                *unit = Unit::Degrees;
            } else if (!std::strcmp(name, "grad")) {
                *unit = Unit::Degrees, value *= 360.0 / 400;
            } else if (!std::strcmp(name, "rad")) {
                *unit = Unit::Degrees, value *= 180 / std::numbers::pi;
            } else if (!std::strcmp(name, "turn")) {
                *unit = Unit::Degrees, value *= 360;
            } else {
                *unit = Unit::Other;
            }
            // By now the known angle units have been turned into degrees: 100grad is 90 and
            // 0.5turn is 180.
            if (*unit == Unit::Other)
                throw Failure{QStringLiteral("the unit \"%1\" has no place in a colour").arg(text)};
        }
        return value;
    }

private:
    QStringView m_text;
    qsizetype m_at = 0;
};

// The arguments of a colour function: up to four values, and how they were
// separated.
struct Arguments {
    // The first three places are the colour's components and the fourth is kept for the alpha.
    std::array<Value, 4> value{};
    int count = 0;
    bool commas = false;
    // Set when the separator before the alpha is read, thus before the value itself.
    bool alpha = false; // the last value is the alpha
};

// Starts just after the opening bracket and takes the closing one. One round reads a separator, if
// one is due, and then a value: in "255 0 0 / 1" the fourth round takes the slash, sets alpha and
// stores 1 in the last place.
Arguments ReadArguments(Reader &in, const QString &function, bool commasAllowed)
{
    Arguments args;
    for (;;) {
        in.SkipSpace();
        if (in.Take(u')'))
            break;
        if (in.AtEnd())
            throw Failure{QStringLiteral("%1 has no closing \")\"").arg(function)};
        // A separator is looked for between values and until the alpha has been announced. One
        // after the alpha falls through to the check for too many values.
        if (args.count > 0 && !args.alpha) {
            if (in.Take(u',')) {
                if (!commasAllowed)
                    throw Failure{QStringLiteral("%1 takes its values separated by blanks, not commas").arg(function)};
                // The first gap decides the style: in "1 2, 3" the blank has already left commas
                // false when the comma turns up, so the mixture is refused.
                if (args.count > 1 && !args.commas)
                    throw Failure{QStringLiteral("%1 mixes commas and blanks between its values").arg(function)};
                args.commas = true;
                // In the comma form the third comma leads to the alpha, as in "1, 2, 3, 1".
                if (args.count == 3)
                    args.alpha = true;
                in.SkipSpace();
            } else if (in.Take(u'/')) {
                if (args.commas)
                    throw Failure{QStringLiteral("%1 mixes commas and \"/\"").arg(function)};
                if (args.count != 3)
                    throw Failure{QStringLiteral("%1 has \"/\" after %2 values, not 3").arg(function).arg(args.count)};
                args.alpha = true;
                in.SkipSpace();
            } else if (args.commas) {
                throw Failure{QStringLiteral("%1 mixes commas and blanks between its values").arg(function)};
            }
        }
        // A bracket right after a value has been taken above, so one found here follows a
        // separator, as in "1, 2, )".
        if (args.count > 0 && in.Peek() == u')')
            throw Failure{QStringLiteral("%1 has no value after its last separator").arg(function)};
        // Keeps the index below within the array: three values, and a fourth if a separator has
        // announced it as the alpha.
        if (args.count >= (args.alpha ? 4 : 3))
            throw Failure{QStringLiteral("%1 has more values than it takes").arg(function)};
        Value &v = args.value[args.count];
        if (in.AtNumber()) {
            Unit unit;
            v.number = in.Number(&unit);
            v.kind = unit == Unit::Percent ? Value::Percent : unit == Unit::Degrees ? Value::Angle : Value::Number;
        } else if (IsNameChar(in.Peek())) {
            const QStringView name = in.Name();
            // Catches calc() and the like by the bracket after the name, for a clearer message
            // than calling the name a wrong value.
            if (in.Peek() == u'(')
                throw Failure{QStringLiteral("%1 inside a colour is not supported; give plain values")
                                  .arg(name.toString() + QStringLiteral("()"))};
            if (name.compare(u"none", Qt::CaseInsensitive) == 0)
                v.kind = Value::Missing;
            else if (name.compare(u"from", Qt::CaseInsensitive) == 0 && args.count == 0)
                throw Failure{QStringLiteral("relative colours (\"from\") are not supported")};
            else
                throw Failure{QStringLiteral("%1 takes numbers, not \"%2\"").arg(function, name)};
        } else {
            throw Failure{QStringLiteral("%1 has \"%2\" where a value belongs").arg(function, QString(in.Peek()))};
        }
        ++args.count;
    }
    // The older comma syntax does not know "none". The comma flag is part of the loop condition,
    // so the blank-separated form skips the loop.
    for (int i = 0; args.commas && i < args.count; ++i) {
        if (args.value[i].kind == Value::Missing)
            throw Failure{QStringLiteral("\"none\" has no place in %1 with commas").arg(function)};
    }
    if (args.alpha && args.count != 4)
        throw Failure{QStringLiteral("%1 has no value after its last separator").arg(function)};
    // Closing brackets that come too early end here, empty ones included.
    if (args.count < 3)
        throw Failure{QStringLiteral("%1 takes three values, not %2").arg(function).arg(args.count)};
    return args;
}

// A value that may be a number or a percentage, `hundred` being what 100%
// stands for.
double Scaled(const Value &v, double hundred, const QString &function, int index)
{
    // With hundred = 255, 50% gives 127.5, while a plain number passes through unscaled. Nothing
    // is limited here; ranges are the caller's task, because they differ between notations.
    switch (v.kind) {
    case Value::Number: return v.number;
    case Value::Percent: return v.number / 100 * hundred;
    case Value::Missing: return 0;
    case Value::Angle: break;
    }
    throw Failure{QStringLiteral("%1 takes a number or a percentage as value %2, not an angle").arg(function).arg(index + 1)};
}

double Hue(const Value &v, const QString &function, int index)
{
    if (v.kind == Value::Percent)
        throw Failure{
            QStringLiteral("%1 takes a hue (a number or an angle) as value %2, not a percentage").arg(function).arg(index + 1)};
    // A plain number counts as degrees, and Number has already converted the other angle units, so
    // both can be used alike.
    const double degrees = v.kind == Value::Missing ? 0 : v.number;
    // std::fmod keeps the sign of its input, so a negative rest gets one more turn: 750 becomes
    // 30, and -30 becomes 330.
    const double hue = std::fmod(degrees, 360);
    return hue < 0 ? hue + 360 : hue;
}

// The alpha, clamped as CSS does; anything short of opaque is refused.
void CheckOpaque(const Arguments &args)
{
    // Without an alpha the colour is opaque, and the fourth value is not looked at.
    if (!args.alpha)
        return;
    const Value &v = args.value[3];
    if (v.kind == Value::Angle)
        throw Failure{QStringLiteral("the alpha is a number or a percentage, not an angle")};
    // Clamping lets 1.5 or 120% pass as opaque. "none" counts as 0, fully transparent, and is
    // refused.
    const double alpha = std::clamp(v.kind == Value::Percent ? v.number / 100 : v.kind == Value::Missing ? 0 : v.number, 0.0, 1.0);
    if (alpha < 1)
        throw Failure{QStringLiteral("the drawing has no transparency (alpha %1); give an opaque colour")
                          .arg(QString::number(alpha, 'g', 4))};
}

// The CSS rule for the hsl() colours, gamma-encoded sRGB.
Vec HslToSrgb(double hue, double saturation, double lightness)
{
    // One formula serves the three channels, which differ in their offset: 0 for red, 8 for green,
    // 4 for blue. For hue 120, saturation 1 and lightness 0.5, k is 4, 0 and 8, which gives 0, 1
    // and 0, pure green.
    auto f = [&](double n) {
        const double k = std::fmod(n + hue / 30, 12);
        // How far a channel may swing around the lightness: nothing at black and white and most at
        // 0.5, so the results stay within 0 to 1.
        const double a = saturation * std::min(lightness, 1 - lightness);
        return lightness - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return {f(0), f(8), f(4)};
}

// For channels already within 0 to 1; they need rounding but no gamut mapping, hence the false
// flag.
CssColour FromEncodedSrgb(const Vec &encoded)
{
    return CssColour{EncodedToRgb(encoded), false};
}

CssColour Rgb_(const Arguments &args, const QString &function)
{
    if (args.commas) {
        // In the comma form the first value fixes the kind for the rest. The blank-separated form
        // may mix numbers and percentages and skips this test.
        const Value::Kind kind = args.value[0].kind;
        for (int i = 0; i < 3; ++i) {
            if (args.value[i].kind != kind || kind == Value::Angle)
                throw Failure{QStringLiteral("%1 with commas takes three numbers or three percentages").arg(function)};
        }
    }
    Vec c{};
    // Values out of range are cut off per channel, so 300 counts as 255, and the colour is not
    // reported as mapped.
    for (int i = 0; i < 3; ++i)
        c[i] = std::clamp(Scaled(args.value[i], 255, function, i), 0.0, 255.0) / 255;
    return FromEncodedSrgb(c);
}

CssColour Hsl(const Arguments &args, const QString &function)
{
    // With blanks, plain numbers are allowed as well and are read as percentages, so 50 means the
    // same as 50%.
    if (args.commas) {
        if (args.value[1].kind != Value::Percent || args.value[2].kind != Value::Percent)
            throw Failure{QStringLiteral("%1 with commas takes a hue and two percentages").arg(function)};
    }
    const double hue = Hue(args.value[0], function, 0);
    const double s = std::clamp(Scaled(args.value[1], 100, function, 1), 0.0, 100.0) / 100;
    const double l = std::clamp(Scaled(args.value[2], 100, function, 2), 0.0, 100.0) / 100;
    return FromEncodedSrgb(HslToSrgb(hue, s, l));
}

CssColour Hwb(const Arguments &args, const QString &function)
{
    const double hue = Hue(args.value[0], function, 0);
    const double white = std::clamp(Scaled(args.value[1], 100, function, 1), 0.0, 100.0) / 100;
    const double black = std::clamp(Scaled(args.value[2], 100, function, 2), 0.0, 100.0) / 100;
    // White and black together leave no room for the hue, so their proportion decides the grey:
    // 60% white and 90% black give 0.6 / 1.5 = 0.4.
    if (white + black >= 1) {
        const double grey = white / (white + black);
        return FromEncodedSrgb({grey, grey, grey});
    }
    // Takes the pure hue and squeezes it between white and 1 - black. Hue 120 with 20% white and
    // 30% black turns 0, 1, 0 into 0.2, 0.7, 0.2.
    Vec c = HslToSrgb(hue, 1, 0.5);
    for (double &v : c)
        v = v * (1 - white - black) + white;
    return FromEncodedSrgb(c);
}

// Refuses angles where they have no meaning. hueIndex names the one place where an angle may
// stand; the default of -1 matches no index.
void NoAngles(const Arguments &args, const QString &function, int hueIndex = -1)
{
    // Looks at the three components; an angle as the alpha is reported by CheckOpaque.
    for (int i = 0; i < 3; ++i) {
        if (i != hueIndex && args.value[i].kind == Value::Angle)
            throw Failure{QStringLiteral("%1 takes %2 as value %3, not an angle")
                              .arg(function, QStringLiteral("a number or a percentage"))
                              .arg(i + 1)};
    }
}

// Past the chroma that lch() and oklch() call 100 %, a and b are brought
// back to it along their own hue before converting: the conversions' cubes
// of a huge chroma run to infinity (and the mapping to an arbitrary colour),
// while at the bound the mapping starts from the lightness and hue that were
// written and gives what it gives for every chroma out there.
constexpr double MaxLabChroma = 150;
// The OKLab counterpart of MaxLabChroma. It is much smaller because OKLab's lightness runs from 0
// to 1, not to 100.
constexpr double MaxOklabChroma = 0.4;
// A color() channel past this many times the space's white is brought back,
// all channels by one factor, which keeps the colour's hue.
constexpr double MaxChannel = 1000;

// Changes a and b in place, and leaves them exactly as they are when they lie within the bound.
void BoundChroma(double &a, double &b, double bound)
{
    const double chroma = std::hypot(a, b);
    if (!(chroma > bound))
        return;
    const double hue = std::atan2(b, a);
    // The direction stays and the length becomes the bound: 300 and 400 have chroma 500, and with
    // a bound of 150 they become 90 and 120.
    a = bound * std::cos(hue);
    b = bound * std::sin(hue);
}

// Serves lab() and lch(). They differ in how a and b are obtained: polar means that the last two
// values are chroma and hue.
CssColour Lab(const Arguments &args, const QString &function, bool polar)
{
    NoAngles(args, function, polar ? 2 : -1);
    const double l = std::clamp(Scaled(args.value[0], 100, function, 0), 0.0, 100.0);
    double a, b;
    if (polar) {
        // A negative chroma becomes 0, a grey; otherwise it would turn the hue to the opposite
        // side.
        const double chroma = std::clamp(Scaled(args.value[1], 150, function, 1), 0.0, MaxLabChroma);
        const double hue = Hue(args.value[2], function, 2) * std::numbers::pi / 180;
        a = chroma * std::cos(hue);
        b = chroma * std::sin(hue);
    } else {
        // Not clamped one by one, since that would bend the hue; BoundChroma shortens both
        // together below.
        a = Scaled(args.value[1], 125, function, 1);
        b = Scaled(args.value[2], 125, function, 2);
    }
    BoundChroma(a, b, MaxLabChroma);
    // The order is fixed by the white points: Lab gives XYZ for D50, which is adapted to D65
    // before the sRGB matrix.
    return FromLinear(Apply(XyzToLinearSrgb, Apply(D50ToD65, LabToXyzD50(l, a, b))));
}

// The same plan as Lab on OKLab's scale: lightness 0.7 and 70% mean the same, and 100% chroma is
// 0.4.
CssColour Oklab(const Arguments &args, const QString &function, bool polar)
{
    NoAngles(args, function, polar ? 2 : -1);
    const double l = std::clamp(Scaled(args.value[0], 1, function, 0), 0.0, 1.0);
    double a, b;
    if (polar) {
        const double chroma = std::clamp(Scaled(args.value[1], 0.4, function, 1), 0.0, MaxOklabChroma);
        const double hue = Hue(args.value[2], function, 2) * std::numbers::pi / 180;
        a = chroma * std::cos(hue);
        b = chroma * std::sin(hue);
    } else {
        a = Scaled(args.value[1], 0.4, function, 1);
        b = Scaled(args.value[2], 0.4, function, 2);
    }
    BoundChroma(a, b, MaxOklabChroma);
    // No adaptation is needed here, because OKLab is defined relative to D65, as sRGB is.
    return FromLinear(OklabToLinearSrgb({l, a, b}));
}

struct Space {
    const char *name;
    enum Kind { Srgb, SrgbLinear, DisplayP3, A98, ProPhoto, Rec2020, XyzD50, XyzD65 } kind;
};

// "xyz" is another name for "xyz-d65". The names must be lower case to match what LowerName
// writes.
constexpr Space Spaces[] = {
    {"srgb", Space::Srgb},           {"srgb-linear", Space::SrgbLinear}, {"display-p3", Space::DisplayP3},
    {"a98-rgb", Space::A98},         {"prophoto-rgb", Space::ProPhoto}, {"rec2020", Space::Rec2020},
    {"xyz", Space::XyzD65},          {"xyz-d50", Space::XyzD50},       {"xyz-d65", Space::XyzD65},
};

CssColour ColorFunction(Reader &in)
{
    // The space name comes before the values, so it is read here and ReadArguments starts behind
    // it.
    in.SkipSpace();
    const QStringView spaceName = in.Name();
    if (spaceName.compare(u"from", Qt::CaseInsensitive) == 0)
        throw Failure{QStringLiteral("relative colours (\"from\") are not supported")};
    char lower[16];
    const Space *space = nullptr;
    if (LowerName(spaceName, lower, sizeof lower)) {
        for (const Space &s : Spaces) {
            if (!std::strcmp(s.name, lower))
                space = &s;
        }
    }
    if (!space)
        throw Failure{spaceName.isEmpty() ? QStringLiteral("color() names no colour space")
                                          : QStringLiteral("color() has no colour space \"%1\"").arg(spaceName)};
    // The name used in messages includes the space, so an error says which form of color() it
    // concerns.
    const QString function = QStringLiteral("color(%1)").arg(QLatin1String(space->name));
    const Arguments args = ReadArguments(in, function, false);
    NoAngles(args, function);
    CheckOpaque(args);
    Vec c{};
    for (int i = 0; i < 3; ++i)
        c[i] = Scaled(args.value[i], 1, function, i);
    const double largest = std::max({std::abs(c[0]), std::abs(c[1]), std::abs(c[2])});
    // Dividing before multiplying keeps the intermediate values at 1 or below, so even huge input
    // does not overflow. 5000, 1000, 0 becomes 1000, 200, 0.
    if (largest > MaxChannel) {
        for (double &v : c)
            v = v / largest * MaxChannel;
    }
    Vec linear{};
    switch (space->kind) {
    case Space::Srgb: {
        // Inside the cube nothing needs converting twice.
        if (std::all_of(c.begin(), c.end(), [](double v) { return v >= 0 && v <= 1; }))
            return FromEncodedSrgb(c);
        // Outside the cube the colour must be made linear first, because GamutMap expects linear
        // light.
        linear = EachChannel(c, SrgbToLinear);
        break;
    }
    case Space::SrgbLinear: linear = c; break;
    // Display P3 shares sRGB's transfer curve and differs in its primaries, hence the familiar
    // curve with another matrix.
    case Space::DisplayP3: linear = Apply(XyzToLinearSrgb, Apply(LinearP3ToXyz, EachChannel(c, SrgbToLinear))); break;
    case Space::A98: linear = Apply(XyzToLinearSrgb, Apply(LinearA98ToXyz, EachChannel(c, A98ToLinear))); break;
    case Space::ProPhoto:
        // The one RGB space here with a D50 white, so it needs the adaptation step that the others
        // do without.
        linear = Apply(XyzToLinearSrgb, Apply(D50ToD65, Apply(LinearProPhotoToXyzD50, EachChannel(c, ProPhotoToLinear))));
        break;
    case Space::Rec2020:
        linear = Apply(XyzToLinearSrgb, Apply(LinearRec2020ToXyz, EachChannel(c, Rec2020ToLinear)));
        break;
    case Space::XyzD50: linear = Apply(XyzToLinearSrgb, Apply(D50ToD65, c)); break;
    case Space::XyzD65: linear = Apply(XyzToLinearSrgb, c); break;
    }
    return FromLinear(linear);
}

CssColour Function(Reader &in, QStringView name)
{
    // Fits the known function names; a longer one leaves an empty string behind, which matches
    // none of them.
    char lower[8];
    if (!LowerName(name, lower, sizeof lower))
        lower[0] = '\0';
    const QString function = name.toString().toLower() + QStringLiteral("()");
    // color() goes its own way because a space name stands before its values.
    if (!std::strcmp(lower, "color"))
        return ColorFunction(in);

    enum Kind { RgbF, HslF, HwbF, LabF, LchF, OklabF, OklchF, NoneF } kind = NoneF;
    if (!std::strcmp(lower, "rgb") || !std::strcmp(lower, "rgba"))
        kind = RgbF;
    else if (!std::strcmp(lower, "hsl") || !std::strcmp(lower, "hsla"))
        kind = HslF;
    else if (!std::strcmp(lower, "hwb"))
        kind = HwbF;
    else if (!std::strcmp(lower, "lab"))
        kind = LabF;
    else if (!std::strcmp(lower, "lch"))
        kind = LchF;
    else if (!std::strcmp(lower, "oklab"))
        kind = OklabF;
    else if (!std::strcmp(lower, "oklch"))
        kind = OklchF;
    if (kind == NoneF) {
        // Compared with the original name, because color-mix and light-dark do not fit into the
        // short buffer.
        if (name.compare(u"color-mix", Qt::CaseInsensitive) == 0
            || name.compare(u"light-dark", Qt::CaseInsensitive) == 0)
            throw Failure{QStringLiteral("%1 is not supported; give the colour itself").arg(function)};
        throw Failure{QStringLiteral("%1 is not a colour function").arg(function)};
    }
    // Commas are accepted for rgb() and hsl(), with their variants ending in "a", and refused for
    // the other notations.
    const Arguments args = ReadArguments(in, function, kind == RgbF || kind == HslF);
    CheckOpaque(args);
    // The polar and the rectangular notations share a converter and are told apart by its last
    // argument.
    switch (kind) {
    case RgbF: return Rgb_(args, function);
    case HslF: return Hsl(args, function);
    case HwbF: return Hwb(args, function);
    case LabF: return Lab(args, function, false);
    case LchF: return Lab(args, function, true);
    case OklabF: return Oklab(args, function, false);
    case OklchF: return Oklab(args, function, true);
    case NoneF: break;
    }
    throw Failure{};
}

// Gets whatever name characters followed "#", so both the length and the digits still have to be
// checked.
CssColour HexForm(QStringView digits)
{
    // Also limits the loop below to the eight places of the array.
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8)
        throw Failure{QStringLiteral("a hex colour has 3, 4, 6 or 8 digits after \"#\", not %1").arg(digits.size())};
    int value[8];
    for (qsizetype i = 0; i < digits.size(); ++i) {
        value[i] = HexDigitValue(digits[i].unicode(), true);
        if (value[i] < 0)
            throw Failure{QStringLiteral("\"%1\" is not a hexadecimal digit").arg(digits[i])};
    }
    int r, g, b, alpha = 255;
    switch (digits.size()) {
    case 3:
    case 4:
        // Multiplying by 17 repeats the digit, as the short form requires: f is 15 and gives 255,
        // and a is 10 and gives 170, which is 0xAA.
        r = value[0] * 17, g = value[1] * 17, b = value[2] * 17;
        if (digits.size() == 4)
            alpha = value[3] * 17;
        break;
    case 6:
    case 8:
        r = value[0] * 16 + value[1], g = value[2] * 16 + value[3], b = value[4] * 16 + value[5];
        if (digits.size() == 8)
            alpha = value[6] * 16 + value[7];
        break;
    default:
        throw Failure{QStringLiteral("a hex colour has 3, 4, 6 or 8 digits after \"#\", not %1").arg(digits.size())};
    }
    // An alpha digit pair of ff, or a single f, is accepted because it changes nothing.
    if (alpha != 255)
        throw Failure{QStringLiteral("the drawing has no transparency (alpha %1 of 255); give an opaque colour").arg(alpha)};
    return CssColour{ToRgb(r, g, b), false};
}

CssColour Keyword(QStringView name)
{
    char lower[24];
    if (LowerName(name, lower, sizeof lower)) {
        // Works because the table is in the byte order that std::strcmp uses; an entry put in the
        // wrong place could make names impossible to find.
        const auto found = std::lower_bound(std::begin(NamedColours), std::end(NamedColours), lower,
                                            [](const NamedColour &c, const char *n) { return std::strcmp(c.name, n) < 0; });
        // The search gives the first name not less than the one sought, which may be a different
        // one or the end of the table, so equality still has to be tested.
        if (found != std::end(NamedColours) && !std::strcmp(found->name, lower))
            return CssColour{found->rgb, false};
        if (!std::strcmp(lower, "transparent"))
            throw Failure{QStringLiteral("the drawing has no transparency; give an opaque colour")};
        if (!std::strcmp(lower, "currentcolor"))
            throw Failure{QStringLiteral("currentcolor is the text's colour of a page, not a colour of its own")};
        // A plain walk is enough, since these names are looked at after the ordinary lookup has
        // failed, and then merely to choose a better message.
        for (const char *system : SystemColours) {
            if (!std::strcmp(system, lower))
                throw Failure{QStringLiteral("%1 is a system colour, which differs from one reader's system to another")
                                  .arg(name)};
        }
    }
    throw Failure{QStringLiteral("\"%1\" is not a colour name").arg(name)};
}

CssColour Parse(QStringView text)
{
    // Comments and blanks may surround the colour, so they are skipped at both ends.
    Reader in(text);
    in.SkipSpace();
    if (in.AtEnd())
        throw Failure{QStringLiteral("an empty colour")};
    CssColour colour;
    if (in.Take(u'#')) {
        colour = HexForm(in.Name());
    } else if (IsNameChar(in.Peek()) && !IsDigit(in.Peek())) {
        const QStringView name = in.Name();
        // The bracket must follow the name directly, as in CSS: "rgb (1 2 3)" is looked up as a
        // keyword and refused.
        colour = in.Take(u'(') ? Function(in, name) : Keyword(name);
    } else {
        throw Failure{QStringLiteral("a colour begins with \"#\", a name or a function, not \"%1\"").arg(in.Peek())};
    }
    in.SkipSpace();
    // The branches above stop where their colour ends, so this check is what turns down "red blue"
    // or "#fff;".
    if (!in.AtEnd())
        throw Failure{QStringLiteral("\"%1\" follows the colour").arg(in.Peek())};
    return colour;
}

} // namespace

// The border between exceptions and results: a Failure ends here as a message, while exceptions of
// other types pass through to the caller.
CssColourResult ParseCssColour(QStringView text)
{
    CssColourResult result;
    try {
        result.colour = Parse(text);
        // Reached when Parse has returned normally, so ok and a parsed colour go together and a
        // failure leaves this assignment out.
        result.ok = true;
    } catch (const Failure &failure) {
        result.error = failure.message;
    }
    return result;
}

// Gives the names in the table's alphabetical order, with both spellings where there are two, as
// for gray and grey. System colours and "transparent" are not among them.
QStringList CssColourNames()
{
    QStringList names;
    for (const NamedColour &colour : NamedColours)
        names << QLatin1String(colour.name);
    return names;
}

// For encoded channels that may lie outside 0 to 1. The result stays in floating point, unrounded,
// so a caller can go on computing with it. mapped must point to a bool, because GamutMap writes to
// it in every case.
SrgbValue MapIntoSrgb(const SrgbValue &encoded, bool *mapped)
{
    // The mapping needs linear light, so the curve is taken off here and put back below; even a
    // colour that already fits makes this round trip and may differ in its last digits.
    const Vec inside = GamutMap(EachChannel({encoded.r, encoded.g, encoded.b}, SrgbToLinear), mapped);
    const Vec out = EachChannel(inside, LinearToSrgb);
    return {out[0], out[1], out[2]};
}
