// Depth-first search over simple roads, pruned by what the squares left free can still reach.
#include "puzzle/Solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>

#include "puzzle/Rng.h"
#include "puzzle/Rules.h"

namespace puzzle {

namespace {

constexpr int kUnreachable = 1 << 28;
// Up to this many required squares the distance bound plans the best order of visiting them;
// beyond it the bound only looks at the farthest one.
constexpr int kMaxPlannedSquares = 12;

// What the search has learnt about positions, by hash: a lower bound on the steps a road
// still needs from there (kUnreachable: none can finish). An open-addressing table, since the
// search asks it at every square it enters.
class ExploredPositions {
public:
    void Clear() {
        keys_.assign(kInitialSlots, 0);
        bounds_.assign(kInitialSlots, 0);
        size_ = 0;
    }

    bool Empty() const { return keys_.empty(); }

    int LowerBound(uint64_t key) const {
        const size_t slot = Find(Usable(key));
        return keys_[slot] == Usable(key) ? bounds_[slot] : 0;
    }

    void Raise(uint64_t key, int bound) {
        key = Usable(key);
        if (2 * (size_ + 1) > keys_.size()) Grow();
        const size_t slot = Find(key);
        if (keys_[slot] != key) {
            keys_[slot] = key;
            bounds_[slot] = 0;
            ++size_;
        }
        bounds_[slot] = std::max(bounds_[slot], bound);
    }

private:
    static constexpr size_t kInitialSlots = 1 << 12;

    static uint64_t Usable(uint64_t key) { return key == 0 ? 1 : key; }  // 0: an empty slot

    size_t Find(uint64_t key) const {
        const size_t mask = keys_.size() - 1;
        size_t slot = static_cast<size_t>(key) & mask;
        while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & mask;
        return slot;
    }

    void Grow() {
        std::vector<uint64_t> oldKeys = std::move(keys_);
        std::vector<int> oldBounds = std::move(bounds_);
        keys_.assign(oldKeys.size() * 2, 0);
        bounds_.assign(oldKeys.size() * 2, 0);
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] == 0) continue;
            const size_t slot = Find(oldKeys[i]);
            keys_[slot] = oldKeys[i];
            bounds_[slot] = oldBounds[i];
        }
    }

    std::vector<uint64_t> keys_;
    std::vector<int> bounds_;
    size_t size_ = 0;
};

enum class Mode {
    Find,         // the first winning road
    Bounded,      // the first winning road of at most `limit` steps
    Count,        // every winning road, up to maxRoads
    CountWithin,  // every winning road of at most `limit` steps, up to maxRoads
};

constexpr bool UsesLimit(Mode mode) {
    return mode == Mode::Bounded || mode == Mode::CountWithin;
}

// The squares the obeyed rule squares forbid.
std::vector<bool> ForbiddenUnder(const Grid& grid, const SearchRules& rules) {
    std::vector<bool> isBad(static_cast<size_t>(grid.Size()), false);
    for (int i = 0; i < grid.Size(); ++i) {
        const Kind kind = GameKind(grid.cells[i]);
        const bool obeyed = (kind == Kind::Red && rules.obeyRed) ||
                            (kind == Kind::Green && rules.obeyGreen) ||
                            (kind == Kind::Water && rules.obeyWater);
        if (!obeyed) continue;
        for (int forbidden : SquaresForbiddenBy(grid, i)) isBad[forbidden] = true;
    }
    return isBad;
}

// One query's search. Required squares are the keys, plus the square a road must pass through
// when the question is about one square. Run may be called again; each run starts afresh.
class Search {
public:
    Search(const Grid& grid, int extraRequired, int onlyEnd, const SearchRules& rules = {})
        : n_(grid.Size()) {
        const std::vector<int> starts = grid.FindAll(Kind::Start);
        start_ = starts.empty() ? -1 : starts.back();
        const std::vector<bool> isBad = ForbiddenUnder(grid, rules);
        isEnd_.assign(n_, false);
        allowed_.assign(n_, false);
        std::vector<int> ends;
        for (int i = 0; i < n_; ++i) {
            isEnd_[i] = grid.cells[i] == Kind::End && (onlyEnd < 0 || onlyEnd == i);
            allowed_[i] = isEnd_[i] || (IsOpenGround(grid.cells[i]) && !isBad[i]);
            if (isEnd_[i]) ends.push_back(i);
        }
        if (rules.needKeys) required_ = grid.FindAll(Kind::Key);
        keyRank_.assign(n_, -1);
        for (size_t r = 0; r < rules.keyOrder.size(); ++r) {
            const int key = rules.keyOrder[r];
            if (key < 0 || key >= n_ || keyRank_[key] >= 0 ||
                std::find(required_.begin(), required_.end(), key) == required_.end()) {
                impossible_ = true;  // an order of squares that are not the board's keys
                continue;
            }
            keyRank_[key] = static_cast<int>(r);
            order_.push_back(key);
        }
        if (extraRequired >= 0 &&
            std::find(required_.begin(), required_.end(), extraRequired) == required_.end()) {
            required_.push_back(extraRequired);
        }
        requiredIndex_.assign(n_, -1);
        for (size_t j = 0; j < required_.size(); ++j) {
            requiredIndex_[required_[j]] = static_cast<int>(j);
            if (!allowed_[required_[j]] || isEnd_[required_[j]]) impossible_ = true;
        }
        if (start_ < 0 || ends.empty()) impossible_ = true;
        if (impossible_) return;

        // next_: the squares a road may step onto. links_: the same graph for the block pass,
        // which also needs the start (its root while the road is just the start) and folds every
        // end into the one node n_.
        next_.assign(n_, {});
        nextCount_.assign(n_, 0);
        links_.assign(n_, {});
        linkCount_.assign(n_, 0);
        for (int i = 0; i < n_; ++i) {
            bool nearEnd = false;
            for (std::optional<int> neighbour : grid.Adjacent(i)) {
                if (!neighbour) continue;
                if (allowed_[*neighbour]) next_[i][nextCount_[i]++] = *neighbour;
                if (isEnd_[*neighbour]) {
                    nearEnd = true;
                } else if (allowed_[*neighbour] || *neighbour == start_) {
                    links_[i][linkCount_[i]++] = *neighbour;
                }
            }
            if (nearEnd && (allowed_[i] || i == start_) && !isEnd_[i]) {
                links_[i][linkCount_[i]++] = n_;
                endNeighbours_.push_back(i);
            }
        }
        // On a board of squares every step changes the colour of a chessboard square, so when
        // all ends share a colour the steps left from a square have a known parity.
        endParity_ = Colour(grid, ends.front());
        for (int end : ends) {
            if (Colour(grid, end) != endParity_) endParity_ = -1;
        }
        colour_.resize(n_);
        for (int i = 0; i < n_; ++i) colour_[i] = Colour(grid, i);

        queue_.resize(n_);
        seenDistance_.assign(n_, 0);
        endDistance_.assign(n_, 0);
        endStamp_.assign(n_ + 1, 0);
        ends_ = ends;
        for (auto* v :
             {&discovery_, &low_, &parent_, &cursor_, &dfsStack_, &block_, &blockRank_}) {
            v->assign(n_ + 1, 0);
        }
        preorder_.reserve(n_ + 1);
        seenStamp_.assign(n_ + 1, 0);
        pathStamp_.assign(n_ + 1, 0);
        blockOnPath_.assign(n_ + 1, 0);
        Rng keys(0x5EED);
        for (int i = 0; i < n_; ++i) {
            headKey_.push_back(static_cast<uint64_t>(keys.Next()) << 32 | keys.Next());
            squareKey_.push_back(static_cast<uint64_t>(keys.Next()) << 32 | keys.Next());
        }
        PrepareDistances();
    }

    bool Impossible() const { return impossible_; }

    // Runs with a limit also measure the legs to and from every key (RequiredSquaresBound). That
    // costs a second pass a square but enters far fewer squares on open boards. It is asked for
    // by the shortest-road count alone: every other query keeps the squares it enters, and so
    // which boards reach the cap, as the pack builder has always seen them.
    void MeasureKeyLegs() { legBounds_ = true; }

    // Fewest steps any road could take, judged on the whole board.
    int RootBound() const {
        return impossible_ ? kUnreachable
                           : WithParity(start_, StaticBound(start_, AllRequiredMask()));
    }

    // nodeBudget: squares this run may enter. Returns whether a road was found. What a run
    // learns about positions is kept for the next bounded run, which is how deepening limits
    // one after another stays cheap.
    bool Run(Mode mode, int64_t nodeBudget, int limit = kUnreachable, int64_t maxRoads = 0) {
        road_.clear();
        count_ = 0;
        reachedMax_ = capHit_ = false;
        nodes_ = 0;
        if (impossible_) return false;
        visited_.assign(n_, false);
        if (!UsesLimit(mode) || explored_.Empty()) explored_.Clear();
        roads_.clear();
        nextRank_ = 0;
        remainingMask_ = AllRequiredMask();
        remainingCount_ = static_cast<int>(required_.size());
        Enter(start_);
        nodes_ = 1;
        const int rootBound = FreeBound(start_, mode);
        if (rootBound >= kUnreachable || rootBound > limit) return false;

        std::vector<Frame> stack;
        stack.reserve(n_ + 1);
        stack.push_back(MakeFrame(start_, mode));
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.count) {
                // Nothing finished from here within the limit, so a road from this position
                // needs more steps than the limit left it (any number, for Find).
                if (mode == Mode::Find || mode == Mode::Bounded ||
                    (mode == Mode::CountWithin && count_ == frame.countBefore)) {
                    const int stepsBehind = static_cast<int>(stack.size()) - 1;
                    explored_.Raise(frame.position,
                                    mode == Mode::Find
                                        ? kUnreachable
                                        : WithParity(frame.square, limit - stepsBehind + 1));
                }
                Leave(frame.square);
                stack.pop_back();
                continue;
            }
            const int square = frame.children[frame.next++];
            const int steps = static_cast<int>(stack.size());
            if (isEnd_[square]) {
                // Children only hold an end once every required square is on the road.
                if (mode == Mode::CountWithin && static_cast<int>(roads_.size()) < kKeptRoads) {
                    std::vector<int>& road = roads_.emplace_back();
                    for (const Frame& f : stack) road.push_back(f.square);
                    road.push_back(square);
                }
                if (mode == Mode::Count || mode == Mode::CountWithin) {
                    if (++count_ >= maxRoads) {
                        reachedMax_ = true;
                        return false;
                    }
                    continue;
                }
                for (const Frame& f : stack) road_.push_back(f.square);
                road_.push_back(square);
                return true;
            }
            if (steps + WithParity(square, StaticBoundAfterEntering(square)) > limit) continue;
            if (++nodes_ > nodeBudget) {
                capHit_ = true;
                return false;
            }
            Enter(square);
            const int bound = FreeBound(square, mode);
            if (steps + bound > limit ||
                (mode != Mode::Count && steps + explored_.LowerBound(stateHash_) > limit)) {
                Leave(square);
                continue;
            }
            stack.push_back(MakeFrame(square, mode));
        }
        return false;
    }

    const std::vector<int>& Road() const { return road_; }
    const std::vector<std::vector<int>>& Roads() const { return roads_; }
    int64_t Count() const { return count_; }
    bool ReachedMax() const { return reachedMax_; }
    bool CapHit() const { return capHit_; }
    int64_t Nodes() const { return nodes_; }

private:
    struct Frame {
        int square;
        uint64_t position;  // the hash of the position with this square as head
        int children[4];
        int count;
        int next;
        int64_t countBefore;  // roads counted when the frame was entered
    };

    static int Colour(const Grid& grid, int square) {
        return (grid.X(square) + grid.Y(square)) & 1;
    }

    // Raises a bound to the next number of steps the board's colouring allows.
    int WithParity(int square, int bound) const {
        if (bound >= kUnreachable || endParity_ < 0) return bound;
        const int parity = colour_[square] ^ endParity_;
        return (bound & 1) == parity ? bound : bound + 1;
    }

    bool Planned() const { return required_.size() <= kMaxPlannedSquares; }
    uint32_t AllRequiredMask() const {
        return Planned() ? static_cast<uint32_t>((1u << required_.size()) - 1) : 0;
    }

    void Enter(int square) {
        visited_[square] = true;
        if (keyRank_[square] >= 0) ++nextRank_;
        const int j = requiredIndex_[square];
        if (j >= 0) {
            --remainingCount_;
            if (Planned()) remainingMask_ &= ~(1u << j);
        }
    }

    void Leave(int square) {
        visited_[square] = false;
        if (keyRank_[square] >= 0) --nextRank_;
        const int j = requiredIndex_[square];
        if (j >= 0) {
            ++remainingCount_;
            if (Planned()) remainingMask_ |= 1u << j;
        }
    }

    // Distances on the whole board, ignoring the road so far: from every required square, and
    // to the nearest end. A road never passes through an end, so no search expands from one.
    void PrepareDistances() {
        distanceToEnd_ = Distances([&](auto push) {
            for (int i = 0; i < n_; ++i) {
                if (isEnd_[i]) push(i);
            }
        });
        fromRequired_.clear();
        for (int r : required_) {
            fromRequired_.push_back(Distances([&](auto push) { push(r); }));
        }
        // orderTail_[r]: fewest steps from the key of rank r through the later ones to an end.
        orderTail_.assign(order_.size() + 1, 0);
        for (int r = static_cast<int>(order_.size()) - 1; r >= 0; --r) {
            const int from = order_[r];
            const int step = r + 1 < static_cast<int>(order_.size())
                                 ? fromRequired_[requiredIndex_[order_[r + 1]]][from]
                                 : distanceToEnd_[from];
            orderTail_[r] = std::min(kUnreachable, step + orderTail_[r + 1]);
        }
        if (!Planned()) return;
        // plan_[set][k]: fewest steps from required square k through every square of set
        // (which excludes k) to an end.
        const int k = static_cast<int>(required_.size());
        plan_.assign(static_cast<size_t>(1) << k, std::vector<int>(k, kUnreachable));
        for (uint32_t set = 0; set < (1u << k); ++set) {
            for (int from = 0; from < k; ++from) {
                if (set & (1u << from)) continue;
                int best = set == 0 ? distanceToEnd_[required_[from]] : kUnreachable;
                for (int via = 0; via < k; ++via) {
                    if (!(set & (1u << via))) continue;
                    best = std::min(
                        best, fromRequired_[via][required_[from]] + plan_[set & ~(1u << via)][via]);
                }
                plan_[set][from] = std::min(best, kUnreachable);
            }
        }
    }

    template <typename Seed>
    std::vector<int> Distances(Seed seed) const {
        std::vector<int> distance(n_, kUnreachable);
        std::vector<int> queue;
        queue.reserve(n_);
        seed([&](int square) {
            distance[square] = 0;
            queue.push_back(square);
        });
        for (size_t head = 0; head < queue.size(); ++head) {
            const int square = queue[head];
            for (int k = 0; k < nextCount_[square]; ++k) {
                const int next = next_[square][k];
                if (distance[next] == kUnreachable && !isEnd_[next]) {
                    distance[next] = distance[square] + 1;
                    queue.push_back(next);
                }
            }
        }
        // The start is no square a road enters, so no neighbour lists it; its distance is one
        // step more than its nearest neighbour's.
        for (int k = 0; k < nextCount_[start_]; ++k) {
            const int next = next_[start_][k];
            distance[start_] = std::min(distance[start_], distance[next] + 1);
        }
        return distance;
    }

    // A lower bound on the steps left from square to an end through every required square not
    // yet on the road, on the board without the road.
    int StaticBound(int square, uint32_t remainingMask) const {
        return std::max(UnorderedBound(square, remainingMask), OrderedBound(square, remainingMask));
    }

    // With the keys in a fixed order: to the next key, then through the rest in turn.
    int OrderedBound(int square, uint32_t remainingMask) const {
        if (order_.empty() || !Planned()) return 0;
        for (size_t r = 0; r < order_.size(); ++r) {
            if (!(remainingMask & (1u << requiredIndex_[order_[r]]))) continue;
            return std::min(kUnreachable,
                            fromRequired_[requiredIndex_[order_[r]]][square] + orderTail_[r]);
        }
        return 0;
    }

    int UnorderedBound(int square, uint32_t remainingMask) const {
        if (Planned()) {
            if (remainingMask == 0) return distanceToEnd_[square];
            int best = kUnreachable;
            for (uint32_t rest = remainingMask; rest != 0; rest &= rest - 1) {
                const int via = std::countr_zero(rest);
                best = std::min(
                    best, fromRequired_[via][square] + plan_[remainingMask & ~(1u << via)][via]);
            }
            return std::min(best, kUnreachable);
        }
        int bound = distanceToEnd_[square];
        for (size_t j = 0; j < required_.size(); ++j) {
            if (!visited_[required_[j]]) {
                bound = std::max(bound, fromRequired_[j][square] + distanceToEnd_[required_[j]]);
            }
        }
        return std::min(bound, kUnreachable);
    }

    int StaticBoundAfterEntering(int square) const {
        const int j = requiredIndex_[square];
        const uint32_t mask = (j >= 0 && Planned()) ? remainingMask_ & ~(1u << j) : remainingMask_;
        return StaticBound(square, mask);
    }

    // Roads go on from a position through the squares its block pass found usable and nowhere
    // else, so two positions with the same head and the same usable squares have the same
    // futures, however the road got there: the search tells positions apart by a 64-bit hash
    // of that state and remembers what it learnt about each (ExploredPositions).

    // Whether a road can still be finished from the head at square, and if so a lower bound
    // on its steps left; kUnreachable when not. Only bounded runs need the bound: Find and Count
    // ask just the block pass. Either way the block pass hashes the position into stateHash_.
    int FreeBound(int square, Mode mode) {
        if (!UsesLimit(mode)) return BlockPass(square) ? 0 : kUnreachable;
        // Distances through the squares the road leaves free tighten the static bound.
        NextStamp();
        int head = 0, tail = 0;
        queue_[tail++] = square;
        seenStamp_[square] = stamp_;
        seenDistance_[square] = 0;
        int nearestEnd = kUnreachable;
        int bound = 0;
        while (head < tail) {
            const int at = queue_[head++];
            for (int k = 0; k < nextCount_[at]; ++k) {
                const int next = next_[at][k];
                if (visited_[next] || seenStamp_[next] == stamp_) continue;
                seenStamp_[next] = stamp_;
                seenDistance_[next] = seenDistance_[at] + 1;
                if (isEnd_[next]) {
                    nearestEnd = std::min(nearestEnd, seenDistance_[next]);
                    continue;
                }
                if (requiredIndex_[next] >= 0) {
                    bound = std::max(bound, seenDistance_[next] + distanceToEnd_[next]);
                }
                queue_[tail++] = next;
            }
        }
        if (nearestEnd == kUnreachable) return kUnreachable;
        if (legBounds_ && remainingCount_ > 0) {
            bound = std::max(bound, RequiredSquaresBound(square));
        }
        if (bound >= kUnreachable || !BlockPass(square)) return kUnreachable;
        bound = std::max({bound, nearestEnd, StaticBound(square, remainingMask_)});
        return WithParity(square, bound);
    }

    // A road passes a required square by stepping in from one of its neighbours and out to
    // another, and reaches the first from the head and the end from the second through free
    // squares. Measuring both legs on the squares the road leaves free (the head's distances
    // from the pass above, the end's from one more pass here) sees what the whole-board
    // distances miss: a square beside a key that both legs would need, or a key the road has
    // walled off from the end. Called with the head's pass still stamped.
    int RequiredSquaresBound(int headSquare) {
        int head = 0, tail = 0;
        for (int end : ends_) {
            queue_[tail++] = end;
            endStamp_[end] = stamp_;
            endDistance_[end] = 0;
        }
        while (head < tail) {
            const int at = queue_[head++];
            for (int k = 0; k < nextCount_[at]; ++k) {
                const int next = next_[at][k];
                if (visited_[next] || isEnd_[next] || endStamp_[next] == stamp_) continue;
                endStamp_[next] = stamp_;
                endDistance_[next] = endDistance_[at] + 1;
                queue_[tail++] = next;
            }
        }
        auto fromHead = [&](int x) {
            if (x == headSquare) return 0;
            return (!visited_[x] && !isEnd_[x] && seenStamp_[x] == stamp_) ? seenDistance_[x]
                                                                          : kUnreachable;
        };
        auto toEnd = [&](int x) {
            return (!visited_[x] && endStamp_[x] == stamp_) ? endDistance_[x] : kUnreachable;
        };
        int bound = 0;
        for (int r : required_) {
            if (visited_[r]) continue;
            int best = kUnreachable;
            for (int a = 0; a < linkCount_[r]; ++a) {
                const int in = links_[r][a];
                if (in == n_) continue;  // no road steps out of an end
                const int before = fromHead(in);
                if (before >= kUnreachable) continue;
                for (int k = 0; k < nextCount_[r]; ++k) {
                    const int out = next_[r][k];
                    if (out == in) continue;
                    best = std::min(best, before + 2 + toEnd(out));
                }
            }
            bound = std::max(bound, best);
        }
        return bound;
    }

    // Stamps mark what one pass has seen, so a pass starts without clearing arrays.
    void NextStamp() {
        if (++stamp_ != 0) return;
        for (auto* stamps : {&seenStamp_, &pathStamp_, &blockOnPath_, &endStamp_}) {
            std::fill(stamps->begin(), stamps->end(), 0);
        }
        stamp_ = 1;
    }

    // A required square that hangs off the way to the end behind a single square (a pocket)
    // can be entered but not left again. Exactly the squares of the blocks (biconnected parts)
    // that lie between the head and the end can be on a road from one to the other, so one
    // depth-first pass over the free squares finds those blocks, refuses the position when a
    // required square is outside them, and hashes the position. The ends count as one
    // node, since a road stops at whichever it enters.
    bool BlockPass(int head) {
        const int sink = n_;
        NextStamp();  // a bounded run's distance pass is done with its stamps
        auto neighbourCount = [&](int v) {
            return v == sink ? static_cast<int>(endNeighbours_.size()) : linkCount_[v];
        };
        auto neighbour = [&](int v, int k) { return v == sink ? endNeighbours_[k] : links_[v][k]; };
        int time = 0;
        int top = 0;
        auto discover = [&](int v, int parent) {
            seenStamp_[v] = stamp_;
            discovery_[v] = low_[v] = ++time;
            parent_[v] = parent;
            cursor_[v] = 0;
            dfsStack_[top++] = v;
            preorder_.push_back(v);
        };
        preorder_.clear();
        discover(head, -1);
        while (top > 0) {
            const int v = dfsStack_[top - 1];
            if (cursor_[v] < neighbourCount(v)) {
                const int w = neighbour(v, cursor_[v]++);
                if (w == parent_[v] || (w != sink && w != head && visited_[w])) continue;
                if (seenStamp_[w] != stamp_) {
                    discover(w, v);
                } else {
                    low_[v] = std::min(low_[v], discovery_[w]);
                }
                continue;
            }
            --top;
            if (parent_[v] >= 0) low_[parent_[v]] = std::min(low_[parent_[v]], low_[v]);
        }
        if (seenStamp_[sink] != stamp_) return false;
        // The block of the tree edge into x: a new one where x's subtree cannot climb above its
        // parent, else its parent's.
        int blocks = 0;
        for (size_t i = 1; i < preorder_.size(); ++i) {
            const int x = preorder_[i];
            const int parent = parent_[x];
            block_[x] =
                (parent == head || low_[x] >= discovery_[parent]) ? blocks++ : block_[parent];
        }
        int pathBlocks = 0;
        for (int x = sink; x != head; x = parent_[x]) {
            pathStamp_[x] = stamp_;
            if (blockOnPath_[block_[x]] != stamp_) blockRank_[block_[x]] = pathBlocks++;
            blockOnPath_[block_[x]] = stamp_;
        }
        auto usable = [&](int x) {
            return pathStamp_[x] == stamp_ || blockOnPath_[block_[x]] == stamp_;
        };
        for (int r : required_) {
            if (visited_[r]) continue;
            if (seenStamp_[r] != stamp_ || !usable(r)) return false;
        }
        // A road passes the blocks between head and end one after another and never returns
        // to one, so keys in a fixed order must lie in blocks no nearer the head than the key
        // before. Ranks count from the end's side.
        int rankBefore = pathBlocks;
        for (size_t r = static_cast<size_t>(nextRank_); r < order_.size(); ++r) {
            const int rank = blockRank_[block_[order_[r]]];
            if (rank > rankBefore) return false;
            rankBefore = rank;
        }
        stateHash_ = headKey_[head];
        for (size_t i = 1; i < preorder_.size(); ++i) {
            const int x = preorder_[i];
            if (x != sink && usable(x)) stateHash_ ^= squareKey_[x];
        }
        return true;
    }

    Frame MakeFrame(int square, Mode mode) const {
        Frame frame{square, stateHash_, {}, 0, 0, count_};
        int order[4];
        for (int k = 0; k < nextCount_[square]; ++k) {
            const int next = next_[square][k];
            if (visited_[next]) continue;
            // A key taken out of its order ends every road through it.
            if (keyRank_[next] >= 0 && keyRank_[next] != nextRank_) continue;
            if (isEnd_[next]) {
                if (remainingCount_ > 0) continue;
                order[frame.count] = -1;  // finishing comes first
            } else {
                order[frame.count] = mode == Mode::Count ? 0 : StaticBoundAfterEntering(next);
            }
            frame.children[frame.count++] = next;
        }
        // Insertion sort of at most four: the most promising square first.
        for (int a = 1; a < frame.count; ++a) {
            for (int b = a; b > 0 && order[b] < order[b - 1]; --b) {
                std::swap(order[b], order[b - 1]);
                std::swap(frame.children[b], frame.children[b - 1]);
            }
        }
        return frame;
    }

    // The board, fixed for the search.
    int n_;
    int start_ = -1;
    bool impossible_ = false;
    std::vector<bool> isEnd_, allowed_;
    std::vector<std::array<int, 4>> next_, links_;
    std::vector<int> nextCount_, linkCount_;
    std::vector<int> endNeighbours_;
    std::vector<int> ends_;
    bool legBounds_ = false;
    std::vector<int> required_, requiredIndex_;
    // The place of a key in the order it must be taken, -1 for any square outside the order.
    std::vector<int> keyRank_;
    std::vector<int> order_;      // the keys in their order
    std::vector<int> orderTail_;  // see PrepareDistances
    std::vector<int> colour_;
    int endParity_ = -1;
    std::vector<int> distanceToEnd_;
    std::vector<std::vector<int>> fromRequired_;
    std::vector<std::vector<int>> plan_;
    // Random keys per square for hashing positions: one for the head, one for a usable square.
    std::vector<uint64_t> headKey_, squareKey_;

    // The road being searched.
    std::vector<bool> visited_;
    int nextRank_ = 0;  // ordered keys on the road so far
    uint32_t remainingMask_ = 0;
    int remainingCount_ = 0;
    ExploredPositions explored_;

    // Scratch space of the passes.
    std::vector<int> queue_, seenDistance_, endDistance_;
    std::vector<uint32_t> seenStamp_, pathStamp_, blockOnPath_, endStamp_;
    uint32_t stamp_ = 0;
    std::vector<int> discovery_, low_, parent_, cursor_, dfsStack_, preorder_, block_, blockRank_;
    uint64_t stateHash_ = 0;

    // Results of the last run. A count keeps the first kKeptRoads roads it counted.
    static constexpr int kKeptRoads = 16;
    std::vector<int> road_;
    std::vector<std::vector<int>> roads_;
    int64_t nodes_ = 0;
    int64_t count_ = 0;
    bool reachedMax_ = false;
    bool capHit_ = false;
};

RoadSearch FindWith(Search& search, int64_t nodeCap) {
    const bool found = search.Run(Mode::Find, nodeCap);
    return RoadSearch{found, search.Road(), search.CapHit(), search.Nodes()};
}

// Any road first, which settles boards without one; then searches limited to ever longer roads
// (iterative deepening), the first road within a limit being a shortest one. Limits rise by two
// steps, or one where ends differ in colour, and stop below the road already in hand.
RoadSearch ShortestWith(Search& search, const Grid& grid, int64_t nodeCap) {
    RoadSearch best = FindWith(search, nodeCap);
    if (!best.found) return best;
    const int steps = static_cast<int>(best.road.size()) - 1;
    const int rise = grid.Count(Kind::End) > 1 ? 1 : 2;
    for (int limit = search.RootBound(); limit < steps; limit += rise) {
        const bool found = search.Run(Mode::Bounded, nodeCap - best.nodes, limit);
        best.nodes += search.Nodes();
        if (search.CapHit()) {
            best.capHit = true;
            break;
        }
        if (found) {
            best.road = search.Road();
            break;
        }
    }
    return best;
}

}  // namespace

Solver::Solver(const Grid& grid, int64_t nodeCap, SearchRules rules)
    : grid_(grid), nodeCap_(nodeCap), rules_(std::move(rules)) {}

RoadSearch Solver::FindRoad() const {
    Search search(grid_, -1, -1, rules_);
    return FindWith(search, nodeCap_);
}

RoadSearch Solver::ShortestRoad() const {
    Search search(grid_, -1, -1, rules_);
    return ShortestWith(search, grid_, nodeCap_);
}

RoadCount Solver::CountRoads(int64_t maxRoads) const {
    if (maxRoads <= 0) return RoadCount{0, true, false, 0, {}};
    Search search(grid_, -1, -1, rules_);
    search.Run(Mode::Count, nodeCap_, kUnreachable, maxRoads);
    return RoadCount{search.Count(), search.ReachedMax(), search.CapHit(), search.Nodes(), {}};
}

namespace {

RoadCount CountWithin(Search& search, int steps, int64_t maxRoads, int64_t nodeBudget) {
    if (maxRoads <= 0) return RoadCount{0, true, false, 0, {}};
    search.Run(Mode::CountWithin, std::max<int64_t>(nodeBudget, 0), steps, maxRoads);
    return RoadCount{search.Count(), search.ReachedMax(), search.CapHit(), search.Nodes(),
                     search.Roads()};
}

}  // namespace

RoadCount Solver::CountRoadsWithin(int steps, int64_t maxRoads) const {
    Search search(grid_, -1, -1, rules_);
    return CountWithin(search, steps, maxRoads, nodeCap_);
}

// The count runs on the search that found the length, so it starts from everything the
// deepening learnt about positions that cannot finish in time.
ShortestRoads Solver::CountShortestRoads(int64_t maxRoads) const {
    Search search(grid_, -1, -1, rules_);
    search.MeasureKeyLegs();
    const RoadSearch shortest = ShortestWith(search, grid_, nodeCap_);
    ShortestRoads out;
    out.nodes = shortest.nodes;
    out.capHit = shortest.capHit;
    if (!shortest.found) return out;
    out.found = true;
    out.steps = static_cast<int>(shortest.road.size()) - 1;
    out.count = CountWithin(search, out.steps, maxRoads, nodeCap_ - shortest.nodes);
    out.nodes += out.count.nodes;
    out.capHit = out.capHit || out.count.capHit;
    return out;
}

namespace {

// The search for roads through one square: a required square, or the one end a road must
// finish on. Empty for a square no road can pass (off the board, or a start that is not the
// road's start).
std::optional<Search> SearchThrough(const Grid& grid, int square, const SearchRules& rules) {
    if (square < 0 || square >= grid.Size()) return std::nullopt;
    const Kind kind = grid.cells[square];
    const bool isStart = kind == Kind::Start && grid.FindAll(Kind::Start).back() == square;
    if (kind == Kind::Start && !isStart) return std::nullopt;
    return std::optional<Search>(std::in_place, grid, kind == Kind::End || isStart ? -1 : square,
                                 kind == Kind::End ? square : -1, rules);
}

}  // namespace

RoadSearch Solver::FindRoadThrough(int square) const {
    std::optional<Search> search = SearchThrough(grid_, square, rules_);
    if (!search) return {};
    return FindWith(*search, nodeCap_);
}

RoadCount Solver::CountRoadsWithinThrough(int square, int steps, int64_t maxRoads) const {
    std::optional<Search> search = SearchThrough(grid_, square, rules_);
    if (!search) return {};
    return CountWithin(*search, steps, maxRoads, nodeCap_);
}

RoadSearch Solver::ShortestRoadThrough(int square) const {
    std::optional<Search> search = SearchThrough(grid_, square, rules_);
    if (!search) return {};
    return ShortestWith(*search, grid_, nodeCap_);
}

}  // namespace puzzle
