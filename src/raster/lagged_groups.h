#pragma once
// Groups of pixels lit one group late: a shading pass prepares a group's
// values (their loads, their unit normals with a square root and a division
// a lane) and only then lights the group before it, so that the slow square
// roots and divisions of one group run while the other group is lit instead
// of holding up its own light.

// light(prepared, lanes, i) for every group handed to push, each once the
// next one is prepared (or at finish); lanes is never 0.
template <typename Prepared, typename Light> class LaggedGroups {
  public:
    explicit LaggedGroups(Light& light) : light_(light) {}

    // Takes a prepared group, lanes its lanes (not 0), i where it goes, and
    // lights the one before it.
    void push(const Prepared& next, int lanes, int i) {
        if (lanes_ != 0) light_(waiting_, lanes_, i_);
        waiting_ = next;
        lanes_ = lanes;
        i_ = i;
    }
    // Lights the last group pushed.
    void finish() {
        if (lanes_ != 0) light_(waiting_, lanes_, i_);
        lanes_ = 0;
    }

  private:
    Light& light_;
    Prepared waiting_{}; // read only once a group is pushed
    int lanes_ = 0, i_ = 0;
};

// The same interface lighting each group as it is pushed, for a pass whose
// light is short enough for the next group's square roots to overlap it
// anyway (the waiting group's copies would cost more than they save).
template <typename Prepared, typename Light> class ImmediateGroups {
  public:
    explicit ImmediateGroups(Light& light) : light_(light) {}
    void push(const Prepared& next, int lanes, int i) { light_(next, lanes, i); }
    void finish() {}

  private:
    Light& light_;
};
