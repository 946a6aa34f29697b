/*
 * Implements the rotation and affine matrix arithmetic declared in the header. Products compose
 * right to left for quaternions and matrices alike, so the right-hand factor acts on a vector
 * first. Degrees are converted to radians on the way into the trigonometry and back on the way
 * out, and several functions branch early where a division or a cross product would degenerate.
 */
#include "platform/runtime/Math.h"

#include <algorithm>

namespace touchline::platform {

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = degrees * DegToRad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 degrees) {
  Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
  Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
  Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
  // The rightmost factor turns first, giving the z, x, y order that EulerAngles undoes; reordering
  // this product breaks that pairing.
  return qy * qx * qz;
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  const Vector3 a = from.Normalized(), b = to.Normalized();
  if (a.Length() == 0 || b.Length() == 0) return Identity();
  const float cosine = std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
  // Near opposite directions both the cross product and 1 + cosine approach zero, so the general
  // formula below would have no usable axis.
  if (cosine < -0.99999f) {
    // Opposite: half a turn about any axis across `from`.
    Vector3 across = Vector3::Cross({1, 0, 0}, a);
    // The x axis gives no perpendicular when `from` lies along it, so y is tried instead.
    if (across.Length() < 1e-4f) across = Vector3::Cross({0, 1, 0}, a);
    return AngleAxis(180, across);
  }
  const Vector3 axis = Vector3::Cross(a, b);
  // Adding 1 to the cosine halves the angle without trigonometry: for a 90 degree turn the axis
  // has length 1 and w is 1, which normalizes to about 0.707 each, the sine and cosine of 45
  // degrees.
  return Quaternion{axis.x, axis.y, axis.z, 1 + cosine}.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 z = forward.Normalized();
  if (z.Length() == 0) return Identity();
  Vector3 x = Vector3::Cross(up, z);
  // With `up` parallel to forward, or zero, there is no sideways axis to build from.
  if (x.Length() < 1e-6f) return FromToRotation({0, 0, 1}, z);
  x = x.Normalized();
  const Vector3 y = Vector3::Cross(z, x);
  // The rotation matrix with columns x, y, z, as a quaternion.
  const float trace = x.x + y.y + z.z;
  Quaternion q;
  // Each branch divides by four times the component it takes from the diagonal, picking one that
  // is well away from zero. Without a turn the trace is 3, so s is 4 and w is 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1) * 2;
    q = {(y.z - z.y) / s, (z.x - x.z) / s, (x.y - y.x) / s, s / 4};
  } else if (x.x > y.y && x.x > z.z) {
    const float s = std::sqrt(1 + x.x - y.y - z.z) * 2;
    q = {s / 4, (y.x + x.y) / s, (z.x + x.z) / s, (y.z - z.y) / s};
  } else if (y.y > z.z) {
    const float s = std::sqrt(1 + y.y - x.x - z.z) * 2;
    q = {(y.x + x.y) / s, s / 4, (z.y + y.z) / s, (z.x - x.z) / s};
  } else {
    const float s = std::sqrt(1 + z.z - x.x - y.y) * 2;
    q = {(z.x + x.z) / s, (z.y + y.z) / s, s / 4, (x.y - y.x) / s};
  }
  return q.Normalized();
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  float sinX = 2 * (w * x - y * z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ax = std::asin(sinX);
  float ay, az;
  // Close to x = 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so
  // the other branch sets z to 0 and gives the whole turn to y.
  if (std::abs(sinX) < 0.9999f) {
    ay = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
    az = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
  } else {
    ay = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
    az = 0;
  }
  auto positive = [](float radians) {
    float d = std::fmod(radians * RadToDeg, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which must become 0 to stay in
    // the half-open range.
    return d >= 360.0f ? 0.0f : d;
  };
  return {positive(ax), positive(ay), positive(az)};
}

Quaternion Quaternion::Normalized() const {
  float length = std::sqrt(Dot(*this, *this));
  if (length <= 0) return Identity();
  return {x / length, y / length, z / length, w / length};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // q and -q are the same rotation, hence the absolute value; the cap keeps acos within its
  // domain.
  float d = std::min(std::abs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * RadToDeg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = Clamp01(t);
  float cosine = Dot(a, b);
  // Negating b keeps its rotation but makes the blend take the shorter way round.
  if (cosine < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  // For nearly equal rotations the sine divided by below is close to zero, so a normalized linear
  // blend stands in.
  if (cosine > 0.9995f) {
    Quaternion q{Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
    return q.Normalized();
  }
  float angle = std::acos(cosine);
  float s = std::sin(angle);
  float wa = std::sin((1 - t) * angle) / s;
  float wb = std::sin(t * angle) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
      a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
Vector3 operator*(Quaternion q, Vector3 v) {
  Vector3 u{q.x, q.y, q.z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

// Scales first, then rotates, then translates: the first three columns are the rotated axes
// stretched by s, and the last is t.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r;
  Vector3 cx = q * Vector3{1, 0, 0} * s.x;
  Vector3 cy = q * Vector3{0, 1, 0} * s.y;
  Vector3 cz = q * Vector3{0, 0, 1} * s.z;
  r.m[0] = {cx.x, cx.y, cx.z, 0};
  r.m[1] = {cy.x, cy.y, cy.z, 0};
  r.m[2] = {cz.x, cz.y, cz.z, 0};
  r.m[3] = {t.x, t.y, t.z, 1};
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// Leaves out the translation column, so directions and offsets are turned and scaled but not
// moved.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z,
          m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::InverseAffine() const {
  // Invert the upper 3x3 by cofactors, then the translation.
  float a = m[0][0], b = m[1][0], c = m[2][0];
  float d = m[0][1], e = m[1][1], f = m[2][1];
  float g = m[0][2], h = m[1][2], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix4x4 r;
  // A singular matrix, such as one with a zero scale on an axis, yields the identity.
  if (det == 0) return r;
  float inv = 1.0f / det;
  float r00 = (e * i - f * h) * inv, r01 = (c * h - b * i) * inv, r02 = (b * f - c * e) * inv;
  float r10 = (f * g - d * i) * inv, r11 = (a * i - c * g) * inv, r12 = (c * d - a * f) * inv;
  float r20 = (d * h - e * g) * inv, r21 = (b * g - a * h) * inv, r22 = (a * e - b * d) * inv;
  r.m[0] = {r00, r10, r20, 0};
  r.m[1] = {r01, r11, r21, 0};
  r.m[2] = {r02, r12, r22, 0};
  Vector3 t = Translation();
  // Undoing p' = A * p + t gives p = inverse(A) * p' - inverse(A) * t, so the new translation is
  // the old one put through the inverted 3x3 and negated.
  r.m[3] = {-(r00 * t.x + r01 * t.y + r02 * t.z), -(r10 * t.x + r11 * t.y + r12 * t.z),
            -(r20 * t.x + r21 * t.y + r22 * t.z), 1};
  return r;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col) {
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[k][row] * b.m[col][k];
      r.m[col][row] = sum;
    }
  }
  return r;
}

// fmod keeps the sign of its input, so both ends need a correction: 270 becomes -90, -270 becomes
// 90, and -180 becomes 180.
float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace touchline::platform
