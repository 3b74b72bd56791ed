/*
 * Changes row-major matrices in place and keeps a stack of saved copies. Translate and the
 * rotations combine rows, so a new step acts on a point before the steps already in the matrix.
 * The stack copies matrices in and out, and its capacity stays fixed between CreateMatrixStack
 * calls.
 */
#include "dxdraw/matrix.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

const Matrix4 g_IdentityMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
Matrix4 g_RootMatrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

namespace {

// depth counts the saved matrices and is also the index of the next free entry; it stays between 0
// and entries.size().
struct MatrixStack {
  std::vector<std::array<float, 16>> entries;
  std::size_t depth = 0;
};
MatrixStack g_MatrixStack;

// Rows p and q become c*p + s*q and c*q - s*p (s negated when flip is set).
void RotateRows(float* m, int p, int q, std::int32_t angle, bool flip) {
  float theta = Matrix::AngleToRadians(angle);
  float c = std::cos(theta), s = flip ? -std::sin(theta) : std::sin(theta);
  // Both rows are copied first, because each result needs the old values of the other row.
  float rowP[4], rowQ[4];
  std::memcpy(rowP, m + p * 4, sizeof rowP);
  std::memcpy(rowQ, m + q * 4, sizeof rowQ);
  for (int i = 0; i < 4; ++i) {
    m[p * 4 + i] = c * rowP[i] + s * rowQ[i];
    m[q * 4 + i] = c * rowQ[i] - s * rowP[i];
  }
}

std::int16_t TruncateToInt16(float v) {
  // The remainder is taken in double because converting a float outside the integer's range is
  // undefined. 40000.7 becomes 40000 and wraps to -25536; infinities and NaN give 0.
  double t = std::trunc(static_cast<double>(v));
  if (!std::isfinite(t)) return 0;
  t = std::fmod(t, 65536.0);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::int32_t>(t)));
}

}  // namespace

namespace Matrix {

float AngleToRadians(std::int32_t angle) {
  // The mask also brings negative angles into one turn: -16384 becomes 49152, three quarters of a
  // turn.
  return static_cast<float>(angle & 0xFFFF) * 2.0f * 3.1415927410125732f / 65536.0f;
}

void Translate(float* m, float x, float y, float z) {
  for (int c = 0; c < 4; ++c) m[12 + c] += x * m[c] + y * m[4 + c] + z * m[8 + c];
}

void RotateX(float* m, std::int32_t angle) { RotateRows(m, 1, 2, angle, false); }

// The flip keeps the three turns cyclic: at 16384 units X takes y to z, Z takes x to y and Y takes
// z to x.
void RotateY(float* m, std::int32_t angle) { RotateRows(m, 0, 2, angle, true); }

void RotateZ(float* m, std::int32_t angle) { RotateRows(m, 0, 1, angle, false); }

void Rotate(float* m, std::int32_t ax, std::int32_t ay, std::int32_t az) {
  RotateY(m, ay);
  RotateX(m, ax);
  RotateZ(m, az);
}

// Scales columns of the upper three rows and leaves the translation alone: after a translation by
// 10, sx = 2 takes x = 3 to 16.
void Scale(float* m, float sx, float sy, float sz) {
  for (int r = 0; r < 3; ++r) {
    m[r * 4 + 0] *= sx;
    m[r * 4 + 1] *= sy;
    m[r * 4 + 2] *= sz;
  }
}

void ProjectPoint(const float* m, const float point[3], std::int16_t out[2]) {
  float x = m[0] * point[0] + m[4] * point[1] + m[8] * point[2] + m[12];
  float y = m[1] * point[0] + m[5] * point[1] + m[9] * point[2] + m[13];
  out[0] = TruncateToInt16(x);
  out[1] = TruncateToInt16(y);
}

}  // namespace Matrix

// A count of 0 or less leaves a stack that refuses each push.
void CreateMatrixStack(int count) {
  g_MatrixStack.entries.assign(count > 0 ? static_cast<std::size_t>(count) : 0, {});
  g_MatrixStack.depth = 0;
}

void FreeMatrixStack() {
  g_MatrixStack.entries.clear();
  g_MatrixStack.entries.shrink_to_fit();
  g_MatrixStack.depth = 0;
}

bool PushMatrix(const float* m) {
  if (g_MatrixStack.depth >= g_MatrixStack.entries.size()) return false;
  std::memcpy(g_MatrixStack.entries[g_MatrixStack.depth++].data(), m, sizeof(Matrix4));
  return true;
}

bool PopMatrix(float* m) {
  if (g_MatrixStack.depth == 0) return false;
  std::memcpy(m, g_MatrixStack.entries[--g_MatrixStack.depth].data(), sizeof(Matrix4));
  return true;
}

int MatrixStackDepth() { return static_cast<int>(g_MatrixStack.depth); }
