// The bidiagonal QR iteration on the host, after Demmel and Kahan: the bottom unreduced block is
// found, converged entries are split off with relative-accuracy tests, and the block gets one
// sweep, from the end with the larger diagonal entry towards the smaller, shifted unless the
// shift would spoil the relative accuracy of its smallest singular value. Every rotation the
// iteration makes is handed to the singular vectors.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "drivers/Bdsqr.h"
#include "drivers/HostLapack.h"

namespace orva {
namespace {

// Relative machine precision (half the spacing at 1) and safe minimum of single precision.
constexpr float kEps = std::numeric_limits<float>::epsilon() / 2;
constexpr float kUnfl = std::numeric_limits<float>::min();
// tolmul * eps, with tolmul = max(10, min(100, eps^(-1/8))) = max(10, 8); positive, so the
// convergence tests are relative.
constexpr float kTol = 10 * kEps;
// The shift is dropped when n tol (sminl / smax) is at most this.
constexpr float kZeroShiftLimit = std::max(kEps, 0.01f * kTol);

float Sign(float x) { return x >= 0 ? 1.0f : -1.0f; }

// The state of the iteration over the host bidiagonal; d(i), e(i) and work(i) are 1-based.
class Iteration {
  public:
    Iteration(int n, float* d, float* e, BdsqrVectors& vectors)
        : n_(n),
          nm1_(n - 1),
          d_(d),
          e_(e),
          work_(4 * static_cast<std::size_t>(n)),
          vectors_(vectors) {}

    // Rotations from the left make a lower bidiagonal upper; they reach U only.
    void RotateLowerToUpper() {
        for (int i = 1; i <= n_ - 1; ++i) {
            float cs, sn, r;
            HostLartg(d(i), e(i), &cs, &sn, &r);
            d(i) = r;
            e(i) = sn * d(i + 1);
            d(i + 1) = cs * d(i + 1);
            work(i) = cs;
            work(nm1_ + i) = sn;
        }
        vectors_.LowerToUpper(work_.data());
    }

    bool Run(std::int64_t maxit) {
        thresh_ = BdsqrThreshold(n_, SminOverSqrtN());
        std::int64_t iter = 0;
        int m = n_;
        while (m > 1) {
            if (iter > maxit) return false;
            const int split = FindSplit(m);
            if (split == m - 1) {
                --m;
                continue;
            }
            const int ll = split + 1;
            if (ll == m - 1) {
                Solve2x2(m);
                m -= 2;
                continue;
            }
            if (ll > oldm_ || m < oldll_) down_ = std::abs(d(ll)) >= std::abs(d(m));
            if (down_ ? NegligibleGoingDown(ll, m) : NegligibleGoingUp(ll, m)) continue;
            oldll_ = ll;
            oldm_ = m;
            const float shift = Shift(ll, m);
            iter += m - ll;
            Sweep(ll, m, shift);
        }
        return true;
    }

  private:
    float& d(int i) { return d_[i - 1]; }
    float& e(int i) { return e_[i - 1]; }
    float& work(int i) { return work_[static_cast<std::size_t>(i) - 1]; }

    // Rotation k of a sweep: (c1, s1) in the first segment pair, (c2, s2) in the second.
    void Record(int k, float c1, float s1, float c2, float s2) {
        work(k) = c1;
        work(nm1_ + k) = s1;
        work(2 * nm1_ + k) = c2;
        work(3 * nm1_ + k) = s2;
    }

    // An estimate of the smallest singular value from below, over sqrt(n).
    float SminOverSqrtN() {
        float sminoa = std::abs(d(1));
        if (sminoa != 0) {
            float mu = sminoa;
            for (int i = 2; i <= n_ && sminoa != 0; ++i) {
                mu = std::abs(d(i)) * (mu / (mu + std::abs(e(i - 1))));
                sminoa = std::min(sminoa, mu);
            }
        }
        return sminoa / std::sqrt(static_cast<float>(n_));
    }

    // The row ll < m nearest m whose off-diagonal entry is negligible, that entry set to zero,
    // or 0 when the whole leading part is one block; smax_ := the block's largest magnitude.
    int FindSplit(int m) {
        smax_ = std::abs(d(m));
        for (int ll = m - 1; ll >= 1; --ll) {
            const float abss = std::abs(d(ll)), abse = std::abs(e(ll));
            if (abse <= thresh_) {
                e(ll) = 0;
                return ll;
            }
            smax_ = std::max({smax_, abss, abse});
        }
        return 0;
    }

    // The block of rows m - 1, m is diagonalised at once.
    void Solve2x2(int m) {
        float sigmn, sigmx, sinr, cosr, sinl, cosl;
        HostLasv2(d(m - 1), e(m - 1), d(m), &sigmn, &sigmx, &sinr, &cosr, &sinl, &cosl);
        d(m - 1) = sigmx;
        e(m - 1) = 0;
        d(m) = sigmn;
        vectors_.Rotate2x2(m - 1, cosr, sinr, cosl, sinl);
    }

    // The convergence tests of a downward chase: an entry negligible relative to the running
    // estimate of the smallest singular value is zeroed (true); else sminl_ := that estimate.
    bool NegligibleGoingDown(int ll, int m) {
        if (std::abs(e(m - 1)) <= kTol * std::abs(d(m))) return Zero(e(m - 1));
        float mu = std::abs(d(ll));
        sminl_ = mu;
        for (int l = ll; l <= m - 1; ++l) {
            if (std::abs(e(l)) <= kTol * mu) return Zero(e(l));
            mu = std::abs(d(l + 1)) * (mu / (mu + std::abs(e(l))));
            sminl_ = std::min(sminl_, mu);
        }
        return false;
    }

    // The same from the bottom up.
    bool NegligibleGoingUp(int ll, int m) {
        if (std::abs(e(ll)) <= kTol * std::abs(d(ll))) return Zero(e(ll));
        float mu = std::abs(d(m));
        sminl_ = mu;
        for (int l = m - 1; l >= ll; --l) {
            if (std::abs(e(l)) <= kTol * mu) return Zero(e(l));
            mu = std::abs(d(l)) * (mu / (mu + std::abs(e(l))));
            sminl_ = std::min(sminl_, mu);
        }
        return false;
    }

    static bool Zero(float& entry) {
        entry = 0;
        return true;
    }

    // The smaller singular value of the 2 x 2 block where the chase ends, or 0 when the block's
    // smallest singular value is too small against its largest, or the shift against the entry
    // where the chase starts, for a shift to keep its relative accuracy.
    float Shift(int ll, int m) {
        if (static_cast<float>(n_) * kTol * (sminl_ / smax_) <= kZeroShiftLimit) return 0;
        float sll, shift, ssmax;
        if (down_) {
            sll = std::abs(d(ll));
            HostLas2(d(m - 1), e(m - 1), d(m), &shift, &ssmax);
        } else {
            sll = std::abs(d(m));
            HostLas2(d(ll), e(ll), d(ll + 1), &shift, &ssmax);
        }
        if (sll > 0) {
            const float ratio = shift / sll;
            if (ratio * ratio < kEps) return 0;
        }
        return shift;
    }

    void Sweep(int ll, int m, float shift) {
        const BdsqrSweep sweep = shift == 0
                                     ? (down_ ? BdsqrSweep::ZeroShiftDown : BdsqrSweep::ZeroShiftUp)
                                     : (down_ ? BdsqrSweep::ShiftedDown : BdsqrSweep::ShiftedUp);
        switch (sweep) {
            case BdsqrSweep::ZeroShiftDown:
                ChaseDownZeroShift(ll, m);
                break;
            case BdsqrSweep::ZeroShiftUp:
                ChaseUpZeroShift(ll, m);
                break;
            case BdsqrSweep::ShiftedDown:
                ChaseDownShifted(ll, m, shift);
                break;
            case BdsqrSweep::ShiftedUp:
                ChaseUpShifted(ll, m, shift);
                break;
        }
        vectors_.Sweep(sweep, ll, m, work_.data());
        float& last = down_ ? e(m - 1) : e(ll);
        if (std::abs(last) <= thresh_) last = 0;
    }

    void ChaseDownZeroShift(int ll, int m) {
        float cs = 1, sn = 0, oldcs = 1, oldsn = 0, r = 0;
        for (int i = ll; i <= m - 1; ++i) {
            HostLartg(d(i) * cs, e(i), &cs, &sn, &r);
            if (i > ll) e(i - 1) = oldsn * r;
            HostLartg(oldcs * r, d(i + 1) * sn, &oldcs, &oldsn, &d(i));
            Record(i - ll + 1, cs, sn, oldcs, oldsn);
        }
        const float h = d(m) * cs;
        d(m) = h * oldcs;
        e(m - 1) = h * oldsn;
    }

    void ChaseUpZeroShift(int ll, int m) {
        float cs = 1, sn = 0, oldcs = 1, oldsn = 0, r = 0;
        for (int i = m; i >= ll + 1; --i) {
            HostLartg(d(i) * cs, e(i - 1), &cs, &sn, &r);
            if (i < m) e(i) = oldsn * r;
            HostLartg(oldcs * r, d(i - 1) * sn, &oldcs, &oldsn, &d(i));
            Record(i - ll, cs, -sn, oldcs, -oldsn);
        }
        const float h = d(ll) * cs;
        d(ll) = h * oldcs;
        e(ll) = h * oldsn;
    }

    void ChaseDownShifted(int ll, int m, float shift) {
        float f = (std::abs(d(ll)) - shift) * (Sign(d(ll)) + shift / d(ll));
        float g = e(ll);
        for (int i = ll; i <= m - 1; ++i) {
            float cosr, sinr, cosl, sinl, r;
            HostLartg(f, g, &cosr, &sinr, &r);
            if (i > ll) e(i - 1) = r;
            f = cosr * d(i) + sinr * e(i);
            e(i) = cosr * e(i) - sinr * d(i);
            g = sinr * d(i + 1);
            d(i + 1) = cosr * d(i + 1);
            HostLartg(f, g, &cosl, &sinl, &r);
            d(i) = r;
            f = cosl * e(i) + sinl * d(i + 1);
            d(i + 1) = cosl * d(i + 1) - sinl * e(i);
            if (i < m - 1) {
                g = sinl * e(i + 1);
                e(i + 1) = cosl * e(i + 1);
            }
            Record(i - ll + 1, cosr, sinr, cosl, sinl);
        }
        e(m - 1) = f;
    }

    void ChaseUpShifted(int ll, int m, float shift) {
        float f = (std::abs(d(m)) - shift) * (Sign(d(m)) + shift / d(m));
        float g = e(m - 1);
        for (int i = m; i >= ll + 1; --i) {
            float cosr, sinr, cosl, sinl, r;
            HostLartg(f, g, &cosr, &sinr, &r);
            if (i < m) e(i) = r;
            f = cosr * d(i) + sinr * e(i - 1);
            e(i - 1) = cosr * e(i - 1) - sinr * d(i);
            g = sinr * d(i - 1);
            d(i - 1) = cosr * d(i - 1);
            HostLartg(f, g, &cosl, &sinl, &r);
            d(i) = r;
            f = cosl * e(i - 1) + sinl * d(i - 1);
            d(i - 1) = cosl * d(i - 1) - sinl * e(i - 1);
            if (i > ll + 1) {
                g = sinl * e(i - 2);
                e(i - 2) = cosl * e(i - 2);
            }
            Record(i - ll, cosr, -sinr, cosl, -sinl);
        }
        e(ll) = f;
    }

    const int n_, nm1_;
    float* const d_;
    float* const e_;
    std::vector<float> work_;
    BdsqrVectors& vectors_;
    float thresh_ = 0, smax_ = 0, sminl_ = 0;
    int oldll_ = -1, oldm_ = -1;
    bool down_ = true;
};

}  // namespace

std::int64_t BdsqrIterationLimit(int n) {
    // 6 n^2 fits 64 bits up to this order; beyond it, which no count of steps reaches, the
    // largest value stands for it.
    constexpr int kLargestOrder = 1239850262;
    if (n > kLargestOrder) return std::numeric_limits<std::int64_t>::max();
    return 6 * static_cast<std::int64_t>(n) * n;
}

float BdsqrThreshold(int n, float sminoa) {
    return std::max(kTol * sminoa, static_cast<float>(BdsqrIterationLimit(n)) * kUnfl);
}

bool BdsqrIterate(bool lower, int n, float* d, float* e, std::int64_t maxit,
                  BdsqrVectors& vectors) {
    Iteration iteration(n, d, e, vectors);
    if (lower) iteration.RotateLowerToUpper();
    return iteration.Run(maxit);
}

}  // namespace orva
