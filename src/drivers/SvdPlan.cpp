// Where gesvd keeps its factors. A side's vectors are made where they end up when they can be:
// in the caller's output for 'S' and 'A', over A for 'O'. A tall or wide problem needs a
// workspace where that place is still taken: the long side's k x k vectors wait in W1 (or in
// W2 when W1 is the buffer of a product over A) until Q multiplies them back, and the short
// side's 'O' vectors wait in W2 while A holds Q or its product.
#include "drivers/SvdPlan.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orva {
namespace {

using P = SvdPlace;

// One side of the decomposition: its option letter, the caller's matrix that 'A' and 'S' fill,
// and the vectors of the reduction that make it ('Q' the left side, 'P' the right).
struct Side {
    char job;
    SvdPlace output;
    char vect;
};

bool InOutput(char job) { return job == 'A' || job == 'S'; }

SvdPlace Destination(const Side& side) {
    if (side.job == 'O') return P::A;
    return InOutput(side.job) ? side.output : P::None;
}

int JobIndex(char job) { return static_cast<int>(std::strchr("NOSA", job) - "NOSA"); }

// The reference path 1 .. 9 of a tall or wide problem, by the jobs of the long side (rows) and
// of the short side (columns), each N, O, S, A; the check refuses O with O.
int FactoredPath(char longJob, char shortJob) {
    static constexpr int kPaths[4][4] = {{1, 1, 1, 1}, {2, 0, 3, 3}, {4, 5, 6, 6}, {7, 8, 9, 9}};
    return kPaths[JobIndex(longJob)][JobIndex(shortJob)];
}

// The vectors of one side of the reduction of an rm x rn matrix with k = min(rm, rn), as orgbr
// makes them: Q is rm x k (rm x rm for 'A') from the reflectors of the rn columns, P^H k x rn
// (rn x rn for 'A') from those of the k rows. Reflectors that must move come from their half
// of the reduced matrix, the diagonal included.
SvdVectors VectorsOf(const Side& side, SvdPlace place, SvdPlace reduced, int rm, int rn, int k) {
    SvdVectors v;
    if (place == P::None) return v;
    v.place = place;
    const bool left = side.vect == 'Q';
    v.rows = left ? rm : side.job == 'A' ? rn : k;
    v.cols = left ? (side.job == 'A' ? rm : k) : rn;
    v.k = left ? rn : k;
    if (place != reduced)
        v.reflectors = {left ? 'L' : 'U', left ? rm : k, left ? k : rn, reduced, place};
    return v;
}

SvdVectors& VectorsIn(SvdPlan& plan, const Side& side) {
    return side.vect == 'Q' ? plan.q : plan.p;
}

void AddStep(SvdPlan& plan, char vect, bool copy) {
    plan.steps[static_cast<std::size_t>(plan.stepCount++)] = {vect, copy};
}

bool Moves(const SvdVectors& v) { return v.reflectors.to != P::None; }

// Where the k x k factor is reduced: over A when only the short side is wanted, since A then
// holds nothing else; with the long side over A, in W2 (W1 being the product's buffer), or in
// the short side's output when there is one; in W1 otherwise.
SvdPlace ReducedPlace(const Side& longSide, const Side& shortSide) {
    if (longSide.job == 'N') return P::A;
    if (longSide.job != 'O') return P::W1;
    return InOutput(shortSide.job) ? shortSide.output : P::W2;
}

// The long side's k x k vectors: in the reduced factor in W1, or for 'O' in W2.
SvdPlace LongPlace(const Side& longSide) {
    if (longSide.job == 'N') return P::None;
    return longSide.job == 'O' ? P::W2 : P::W1;
}

// The short side's k x k vectors: in the reduced factor when that is A or their output; else
// in their output, or for 'O' in W2, since A holds Q or its product.
SvdPlace ShortPlace(const Side& shortSide, SvdPlace reduced) {
    if (shortSide.job == 'N') return P::None;
    if (reduced == P::A || reduced == shortSide.output) return reduced;
    return shortSide.job == 'O' ? P::W2 : shortSide.output;
}

// Q of the QR or LQ step, made where the long side's product reads it: over A, or for 'A' in
// the output, which needs all m (or n) of its vectors; not at all without a long side.
void PlanFactorStep(SvdPlan& plan, const Side& longSide, bool tall) {
    SvdFactorStep& f = plan.factor;
    f.present = true;
    if (longSide.job == 'N') return;
    const bool all = longSide.job == 'A';
    f.orthogonal = all ? longSide.output : P::A;
    f.rows = all && !tall ? plan.n : plan.m;  // m x n, or for 'A' m x m or n x n
    f.cols = all && tall ? plan.m : plan.n;
    if (all) f.toOutput = {tall ? 'L' : 'U', plan.m, plan.n, P::A, longSide.output};
    if (plan.reduced != P::A) f.triangle = {tall ? 'U' : 'L', plan.k, plan.k, P::A, plan.reduced};
}

// The long side's vectors times Q: into the output for 'S'; for 'O' over A through the buffer
// W1; for 'A' over A, since Q fills the output, whence the product is copied.
void PlanProduct(SvdPlan& plan, const Side& longSide, SvdPlace longPlace, bool tall) {
    if (longSide.job == 'N') return;
    SvdProduct& g = plan.product;
    g.left = tall ? plan.factor.orthogonal : longPlace;
    g.right = tall ? longPlace : plan.factor.orthogonal;
    g.target = longSide.job == 'S' ? longSide.output : P::A;
    if (longSide.job == 'O') g.buffer = P::W1;
    if (g.target != Destination(longSide))
        plan.deliverLong = {'F', plan.m, plan.n, g.target, Destination(longSide)};
}

// W1 holds the long side's product for 'O' (m x n), the reduced factor otherwise; it takes A's
// leading dimension when a side goes over A. W2 is k x k.
void PlanWorkspaces(SvdPlan& plan, const Side& longSide, const Side& shortSide, int lda) {
    const bool over = longSide.job == 'O' || shortSide.job == 'O';
    const int k = plan.k;
    if (longSide.job != 'N') {
        plan.w1.ld = over ? lda : k;
        plan.w1.size = std::int64_t{plan.w1.ld} * (longSide.job == 'O' ? plan.n : k);
    }
    if (plan.q.place == P::W2 || plan.p.place == P::W2) plan.w2 = {std::int64_t{k} * k, k};
}

void PlanFactored(SvdPlan& plan, const Side& longSide, const Side& shortSide, int lda) {
    const bool tall = plan.m >= plan.n;
    const int k = plan.k;
    plan.path = 2 * (FactoredPath(longSide.job, shortSide.job) - 1) + (tall ? 0 : 1);
    plan.reduced = ReducedPlace(longSide, shortSide);
    plan.reducedRows = plan.reducedCols = k;
    PlanFactorStep(plan, longSide, tall);
    const SvdPlace longPlace = LongPlace(longSide);
    const SvdPlace shortPlace = ShortPlace(shortSide, plan.reduced);
    VectorsIn(plan, longSide) = VectorsOf(longSide, longPlace, plan.reduced, k, k, k);
    VectorsIn(plan, shortSide) = VectorsOf(shortSide, shortPlace, plan.reduced, k, k, k);
    // At most one side moves; its copy comes first, then P^H, then Q.
    if (Moves(plan.q)) AddStep(plan, 'Q', true);
    if (Moves(plan.p)) AddStep(plan, 'P', true);
    if (plan.p.place != P::None) AddStep(plan, 'P', false);
    if (plan.q.place != P::None) AddStep(plan, 'Q', false);
    PlanProduct(plan, longSide, longPlace, tall);
    if (shortPlace != Destination(shortSide))
        plan.deliverShort = {'F', k, k, shortPlace, Destination(shortSide)};
    PlanWorkspaces(plan, longSide, shortSide, lda);
}

// A reduced itself: each side is made where the options want it, those in the outputs from a
// copy of their reflectors, left before right, then the one over A.
void PlanDirect(SvdPlan& plan, const Side& left, const Side& right) {
    plan.path = plan.m >= plan.n ? 18 : 19;
    plan.reducedRows = plan.m;
    plan.reducedCols = plan.n;
    plan.bidiagonal = plan.m >= plan.n ? 'U' : 'L';
    plan.q = VectorsOf(left, Destination(left), P::A, plan.m, plan.n, plan.k);
    plan.p = VectorsOf(right, Destination(right), P::A, plan.m, plan.n, plan.k);
    const std::pair<char, const SvdVectors*> sides[] = {{'Q', &plan.q}, {'P', &plan.p}};
    for (const auto& [vect, v] : sides) {
        if (!Moves(*v)) continue;
        AddStep(plan, vect, true);
        AddStep(plan, vect, false);
    }
    for (const auto& [vect, v] : sides)
        if (v->place == P::A) AddStep(plan, vect, false);
}

}  // namespace

SvdPlan PlanSvd(char jobu, char jobvt, int m, int n, int lda) {
    SvdPlan plan;
    plan.m = m;
    plan.n = n;
    plan.k = std::min(m, n);
    const Side left{jobu, P::U, 'Q'}, right{jobvt, P::VT, 'P'};
    const int crossover = static_cast<int>(1.6 * static_cast<double>(plan.k));
    if (std::max(m, n) < crossover) {
        PlanDirect(plan, left, right);
    } else if (m >= n) {
        PlanFactored(plan, left, right, lda);
    } else {
        PlanFactored(plan, right, left, lda);
    }
    return plan;
}

}  // namespace orva
