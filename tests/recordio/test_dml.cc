// The data-movement layer: site order, site lists of each volume format
// against the test layout, checksums and their independence of the node
// count, byte order, the messages between nodes (sums, broadcast, routes,
// hop-by-hop routes on a logical grid), the site-list record check, and a
// parallel read of a shared file after synchronizing the record position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dml.h"
#include "kiv.h"
#include "lrl.h"
#include "vorn_layout_test_util.h"
#include "zam_crc32.h"

namespace {

using namespace vorn_test;

// Copies the test layout field by field into the form the DML calls take, so both sides of a check
// use the same distribution of sites. The values are those at the moment of the call, so the tests
// that use it call setLattice first and build the layout afterwards.
DML_Layout dmlLayout() {
  VORN_Layout v = vornLayout();
  DML_Layout l;
  l.node_number = v.node_number;
  l.node_index = v.node_index;
  l.get_coords = v.get_coords;
  l.num_sites = v.num_sites;
  l.latsize = v.latsize;
  l.latdim = v.latdim;
  l.volume = v.volume;
  l.sites_on_node = v.sites_on_node;
  l.this_node = v.this_node;
  l.number_of_nodes = v.number_of_nodes;
  // From here on nothing comes from the vorn layout. ionode is handed over as a function, while
  // master_io_node stores the result of a call made here.
  l.broadcast_globaldata = 1;
  l.discover_dims_mode = 0;
  l.ionode = DML_io_node;
  l.master_io_node = DML_master_io_node();
  return l;
}

TEST(DmlSiteOrder, LexRankCoordsAndOdometer) {
  const int L[4] = {4, 4, 4, 8};
  const int site[4] = {1, 2, 3, 5};
  // The first coordinate runs fastest: 1 + 4 * (2 + 4 * (3 + 4 * 5)) = 377. DML_lex_coords must
  // undo exactly this sum.
  EXPECT_EQ(DML_lex_rank(site, 4, L), 377u);
  int c[4];
  DML_lex_coords(c, 4, L, 377);
  EXPECT_EQ(std::vector<int>(c, c + 4), std::vector<int>(site, site + 4));

  // Walks the odometer from the origin and demands that the rank rises by one at each step. The
  // ASSERT also bounds the loop: an odometer that never reported its end would fail once the
  // expected rank passed the last site.
  DML_lex_init(c, 4);
  uint32_t expected = 0;
  int more = 1;
  while (more) {
    ASSERT_EQ(DML_lex_rank(c, 4, L), expected);
    ++expected;
    more = DML_lex_next(c, 4, L);
  }
  // 4 * 4 * 4 * 8 = 512 sites were visited, and the step that returns 0 has wrapped the
  // coordinates back to the origin.
  EXPECT_EQ(expected, 512u);
  EXPECT_EQ(std::vector<int>(c, c + 4), std::vector<int>(4, 0));
}

// Each datum's CRC is rotated left by rank % 29 for suma and by rank % 31 for sumb, then joined in
// by XOR. The ranks are chosen so that one rotation vanishes while the other does not: 29 gives 0
// and 29, 31 gives 2 and 0.
TEST(DmlChecksum, RotationsByRankModulo29And31) {
  const char B[] = "123456789";
  const uint32_t crc = 0xCBF43926u;  // the CRC-32 check value of these bytes
  auto one = [&](uint32_t rank) {
    DML_Checksum c;
    DML_checksum_init(&c);
    DML_checksum_accum(&c, rank, B, 9);
    return c;
  };
  DML_Checksum c0 = one(0), c29 = one(29), c31 = one(31);
  EXPECT_EQ(c0.suma, crc);
  EXPECT_EQ(c0.sumb, crc);
  EXPECT_EQ(c29.suma, crc);
  // A left rotation by 29 in 32 bits brings the top 29 bits round to the bottom, hence the right
  // shift by 32 - 29 = 3.
  EXPECT_EQ(c29.sumb, (crc << 29) | (crc >> 3));
  EXPECT_EQ(c31.suma, (crc << 2) | (crc >> 30));
  EXPECT_EQ(c31.sumb, crc);
  // Starting from zero, adding two partial checksums must give their XOR in both halves, which is
  // what lets partial results be merged in any order.
  DML_Checksum total{0, 0};
  DML_checksum_peq(&total, &c29);
  DML_checksum_peq(&total, &c31);
  EXPECT_EQ(total.suma, c29.suma ^ c31.suma);
  EXPECT_EQ(total.sumb, c29.sumb ^ c31.sumb);
}

// Every node computes the checksum of all 1000 data in one variable and of its own share in
// another. Since contributions join by XOR, combining the shares must reproduce the full value
// whatever the number of nodes.
TEST(DmlChecksum, CombinedOverNodesEqualsOneNode) {
  const int me = KIV_get_node_number(), nodes = KIV_get_number_of_nodes();
  DML_Checksum all, mine;
  DML_checksum_init(&all);
  DML_checksum_init(&mine);
  for (uint32_t r = 0; r < 1000; ++r) {
    char datum[12];
    // The cast keeps the low byte, so the contents repeat after 256 ranks; the rank still sets the
    // rotation, so equal data at ranks 0 and 256 contribute differently.
    for (int i = 0; i < 12; ++i) datum[i] = static_cast<char>(r * 7 + i);
    DML_checksum_accum(&all, r, datum, sizeof datum);
    if (static_cast<int>(r % static_cast<uint32_t>(nodes)) == me)
      DML_checksum_accum(&mine, r, datum, sizeof datum);
  }
  DML_checksum_combine(&mine);
  EXPECT_EQ(mine.suma, all.suma);
  EXPECT_EQ(mine.sumb, all.sumb);
}

TEST(DmlByteOrder, ReversesWordsOfFourAndEightOnly) {
  char b[16];
  for (int i = 0; i < 16; ++i) b[i] = static_cast<char>(i);
  DML_byterevn(b, 16, 4);
  const char w4[16] = {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
  EXPECT_EQ(0, std::memcmp(b, w4, 16));
  // The buffer is filled again because the first reversal worked in place.
  for (int i = 0; i < 16; ++i) b[i] = static_cast<char>(i);
  DML_byterevn(b, 16, 8);
  const char w8[16] = {7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8};
  EXPECT_EQ(0, std::memcmp(b, w8, 16));

  for (int i = 0; i < 16; ++i) b[i] = static_cast<char>(i);
  // A word size of 2 is refused with a message and the buffer must come back untouched, as the
  // loop below verifies byte by byte.
  testing::internal::CaptureStderr();
  DML_byterevn(b, 16, 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "DML_byterevn: illegal word_size 2\n");
  for (int i = 0; i < 16; ++i) EXPECT_EQ(b[i], i);
  EXPECT_EQ(DML_big_endian(), 0);  // this platform
}

TEST(DmlBuffers, WholeSitesAndAtLeastOne) {
  // The expected values fit a buffer of 262144 bytes: 262144 / 2304 is 113.8, and the fraction is
  // dropped so that no site is split.
  EXPECT_EQ(DML_max_buf_sites(2304, 1), 113u);
  EXPECT_EQ(DML_max_buf_sites(8, 1), 32768u);
  EXPECT_EQ(DML_max_buf_sites(262144, 1), 1u);
  EXPECT_EQ(DML_max_buf_sites(300000, 1), 1u);  // a datum larger than the buffer
  // A datum of zero bytes yields zero sites instead of a division by zero.
  EXPECT_EQ(DML_max_buf_sites(0, 1), 0u);
}

// Site lists of every format against the layout, on this job's nodes.
TEST(DmlSiteLists, RanksAndOrderOfEachFormat) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  DML_Layout layout = dmlLayout();
  const int me = layout.this_node;
  std::vector<uint32_t> own;  // this node's ranks by on-node index
  for (size_t i = 0; i < layout.sites_on_node; ++i) {
    int c[4];
    siteCoords(c, me, static_cast<int>(i));
    own.push_back(lexRank(c));
  }
  // own keeps the on-node order and sorted the ascending rank order; the formats below differ in
  // which of the two they must follow.
  std::vector<uint32_t> sorted = own;
  std::sort(sorted.begin(), sorted.end());

  // A serial single file holds all sites in rank order, so no list is stored and the loop
  // generates the ranks itself.
  DML_SiteList* single = DML_init_sitelist(DML_SINGLEFILE, DML_SERIAL, &layout);
  ASSERT_NE(single, nullptr);
  EXPECT_EQ(DML_fill_sitelist(single, DML_SINGLEFILE, DML_SERIAL, &layout), 0);
  EXPECT_EQ(single->use_list, 0);
  EXPECT_EQ(single->number_of_io_sites, 512u);
  // The first rank comes from the init call, so count starts at 1 and then equals the next rank
  // expected. It ends as the number of ranks seen.
  uint32_t r = DML_init_site_loop(single), count = 1;
  EXPECT_EQ(r, 0u);
  while (DML_next_site_loop(&r, single)) EXPECT_EQ(r, count++);
  EXPECT_EQ(count, 512u);
  DML_free_sitelist(single);

  // Pairs a format with the list it must produce. Multifile keeps the on-node order, whereas
  // partfile and the parallel single file go through a node's sites by ascending rank. The
  // pointers refer to the vectors above, which outlive the table.
  struct Case {
    int volfmt, serpar;
    const std::vector<uint32_t>* want;
  } cases[] = {{DML_MULTIFILE, DML_SERIAL, &own},
               {DML_PARTFILE, DML_SERIAL, &sorted},
               {DML_SINGLEFILE, DML_PARALLEL, &sorted}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volfmt * 10 + c.serpar);
    DML_SiteList* s = DML_init_sitelist(c.volfmt, c.serpar, &layout);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(DML_fill_sitelist(s, c.volfmt, c.serpar, &layout), 0);
    EXPECT_EQ(s->use_list, 1);
    // This must stop the test on failure, because the next two lines read as many entries from
    // both lists.
    ASSERT_EQ(s->number_of_io_sites, c.want->size());
    EXPECT_EQ(std::vector<uint32_t>(s->list, s->list + s->number_of_io_sites), *c.want);
    EXPECT_EQ(DML_compare_sitelists(s->list, c.want->data(), c.want->size()), 0);
    DML_free_sitelist(s);
  }

  // In a serial single file node 0 does the I/O for all; in the other three combinations each node
  // is its own I/O node.
  EXPECT_EQ(DML_my_ionode(DML_SINGLEFILE, DML_SERIAL, &layout), 0);
  EXPECT_EQ(DML_my_ionode(DML_SINGLEFILE, DML_PARALLEL, &layout), me);
  EXPECT_EQ(DML_my_ionode(DML_MULTIFILE, DML_SERIAL, &layout), me);
  EXPECT_EQ(DML_my_ionode(DML_PARTFILE, DML_SERIAL, &layout), me);
  // One capture covers both calls, so the text also fixes their order. An unknown format gives a
  // null list from the first call and falls back to node 0 in the second.
  testing::internal::CaptureStderr();
  EXPECT_EQ(DML_init_sitelist(7, DML_SERIAL, &layout), nullptr);
  EXPECT_EQ(DML_my_ionode(7, DML_SERIAL, &layout), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "DML_init_sitelist(" + std::to_string(me) +
                "): bad volume format code = 7\nDML_my_ionode: Bad volfmt code 7\n");
  // Freeing a null list must be accepted, as that is what a failed init returns.
  DML_free_sitelist(nullptr);
  EXPECT_TRUE(allPassed());
}

// A site-list record: the right ranks pass; another order or length fails.
TEST(DmlSiteLists, ReadSiteListRecordChecksConformity) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  DML_Layout layout = dmlLayout();
  const int me = layout.this_node;
  DML_SiteList* s = DML_init_sitelist(DML_MULTIFILE, DML_SERIAL, &layout);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(DML_fill_sitelist(s, DML_MULTIFILE, DML_SERIAL, &layout), 0);
  const size_t n = s->number_of_io_sites;
  // The node number in the name gives each node a file of its own, so the nodes do not overwrite
  // one another's lists.
  const std::string path = sharedPath("sitelist." + std::to_string(me));

  // Writes a file with one site-list record. The vector is taken by value because the ranks are
  // swapped in place to big-endian order. A failed ASSERT in here leaves the lambda but not the
  // test that called it.
  auto writeList = [&](std::vector<uint32_t> ranks) {
    for (uint32_t& v : ranks) v = __builtin_bswap32(v);
    LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 1);
    ASSERT_NE(fw, nullptr);
    LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, ranks.size() * 4, "trelvo-sitelist");
    ASSERT_NE(rec, nullptr);
    LRL_write_bytes(rec, reinterpret_cast<const char*>(ranks.data()), ranks.size() * 4);
    LRL_close_write_record(rec);
    ASSERT_EQ(LRL_close_write_file(fw), 0);
  };
  // Opens the file anew for every check, so reading starts at its first record, and returns the
  // status of the comparison with s.
  auto check = [&]() {
    LRL_InFile* fr = LRL_open_read_file(path.c_str());
    int st = DML_read_sitelist(s, fr, &layout, nullptr);
    LRL_close_read_file(fr);
    return st;
  };
  std::vector<uint32_t> good(s->list, s->list + n);
  writeList(good);
  EXPECT_EQ(check(), 0);

  // Exchanging the two end entries keeps the length and the set of ranks, so nothing but the order
  // can make this record fail.
  std::vector<uint32_t> swapped = good;
  std::swap(swapped.front(), swapped.back());
  writeList(swapped);
  testing::internal::CaptureStderr();
  EXPECT_EQ(check(), 1);
  const std::string tag = "DML_read_sitelist(" + std::to_string(me) + ")";
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            tag + ": sitelist does not conform to I/O layout. (file " + path + ")\n");

  // One extra rank makes the record four bytes too long. On a single node with 512 sites the
  // message reads found 2052 expected 2048.
  std::vector<uint32_t> longer = good;
  longer.push_back(0);
  writeList(longer);
  testing::internal::CaptureStderr();
  EXPECT_EQ(check(), 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            tag + ": sitelist size mismatch: found " + std::to_string(4 * (n + 1)) + " expected " +
                std::to_string(4 * n) + " lime type trelvo-sitelist (file " + path + ")\n" + tag +
                ": latdim = 4\n");
  DML_free_sitelist(s);
  EXPECT_TRUE(allPassed());
}

TEST(DmlMessages, SumsWithCarryXorAndBroadcastFromAnyNode) {
  const int me = KIV_get_node_number(), nodes = KIV_get_number_of_nodes();
  // From two nodes on the sum no longer fits 32 bits, so a lost carry shows. With two nodes it is
  // 2 * 0xFFFFFFFF + 1 = 0x1FFFFFFFF; the node numbers add n * (n - 1) / 2.
  uint64_t big = 0xFFFFFFFFull + static_cast<uint64_t>(me);
  DML_sum_uint64_t(&big);
  const uint64_t n = static_cast<uint64_t>(nodes);
  EXPECT_EQ(big, 0xFFFFFFFFull * n + n * (n - 1) / 2);
  int i = me + 1;
  DML_sum_int(&i);
  EXPECT_EQ(i, nodes * (nodes + 1) / 2);
  // Each node sets one bit. Beyond 32 nodes the bits repeat and cancel, which the loop for the
  // wanted value reproduces.
  uint32_t x = 1u << (me % 32);
  DML_global_xor(&x);
  uint32_t want = 0;
  for (int k = 0; k < nodes; ++k) want ^= 1u << (k % 32);
  EXPECT_EQ(x, want);

  // The last node sends, so with several nodes the source is not node 0. All nodes fill the buffer
  // beforehand, and a receiver whose text survived would still read "other".
  const int from = nodes - 1;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%d", me == from ? "from node " : "other ", me);
  DML_broadcast_bytes(buf, sizeof buf, me, from);
  EXPECT_STREQ(buf, ("from node " + std::to_string(from)).c_str());
  DML_sync();
  EXPECT_TRUE(allPassed());
}

// All nodes make the call for all pairs in the same order, whether or not they take part. The
// pairs with a equal to b are included: there the message must simply remain in place.
TEST(DmlMessages, RouteBytesBetweenEveryPair) {
  const int me = KIV_get_node_number(), nodes = KIV_get_number_of_nodes();
  for (int a = 0; a < nodes; ++a)
    for (int b = 0; b < nodes; ++b) {
      int msg[3] = {-1, -1, -1};
      if (me == a) msg[0] = a, msg[1] = b, msg[2] = 12345;
      EXPECT_EQ(DML_route_bytes(msg, sizeof msg, a, b), 0);
      if (me == b) {
        EXPECT_EQ(msg[0], a);
        EXPECT_EQ(msg[1], b);
        EXPECT_EQ(msg[2], 12345);
      } else if (me != a) {
        EXPECT_EQ(msg[0], -1);  // nodes not involved keep their buffer
      }
    }
  EXPECT_TRUE(allPassed());
}

TEST(DmlGridRoute, ShorterWayRoundTheRing) {
  // The arguments are start, goal and ring length. From 5 to 2 takes three steps down against five
  // up, so the direction is -1.
  EXPECT_EQ(get_path_dir(5, 2, 8), -1);
  // Going up from 6 passes 7 and 0 to reach 1 in three steps, while the direct way down needs
  // five.
  EXPECT_EQ(get_path_dir(6, 1, 8), +1);
  EXPECT_EQ(get_path_dir(0, 4, 8), +1);  // a tie goes the direct way
  EXPECT_EQ(get_path_dir(4, 0, 8), -1);
  EXPECT_EQ(get_path_dir(1, 7, 8), -1);
  EXPECT_EQ(get_path_dir(3, 0, 4), +1);
}

// Routes over a declared grid: which nodes are on each route, and the bytes arrive.
TEST(DmlGridRoute, HopsAlongEachAxisInTurn) {
  const int me = KIV_get_node_number(), nodes = KIV_get_number_of_nodes();
  // path lists the nodes of a route in order of travel, both ends included.
  struct Route {
    int from, to;
    std::vector<int> path;
  };
  std::vector<int> extents;
  std::vector<Route> routes;
  // The first axis is finished before the second begins. From 1 to 14, which is x = 6, y = 1, the
  // route runs 1, 0, 7, 6 along x and then crosses to 14.
  if (nodes == 16) {
    extents = {8, 2};  // node = x + 8 y
    routes = {{5, 2, {5, 4, 3, 2}},
              {6, 1, {6, 7, 0, 1}},
              {0, 4, {0, 1, 2, 3, 4}},
              {1, 14, {1, 0, 7, 6, 14}},
              {9, 3, {9, 10, 11, 3}}};
  } else if (nodes == 4) {
    extents = {4};
    routes = {{0, 2, {0, 1, 2}}, {3, 0, {3, 0}}, {2, 1, {2, 1}}};
  } else if (nodes == 2) {
    extents = {2};
    routes = {{0, 1, {0, 1}}, {1, 0, {1, 0}}};
  } else {
    GTEST_SKIP() << "a grid route needs several nodes";
  }
  // The expected paths hold for this grid alone, so it must be declared before the first route is
  // sent.
  ASSERT_EQ(KIV_declare_logical_topology(extents.data(), static_cast<int>(extents.size())), 0);
  for (const Route& r : routes) {
    SCOPED_TRACE(std::to_string(r.from) + " -> " + std::to_string(r.to));
    // Only the sender has a payload other than zero; for the route 5 -> 2 it is 502, 502.5 and so
    // on up to 504.
    double payload[5] = {0, 0, 0, 0, 0};
    if (me == r.from)
      for (int i = 0; i < 5; ++i) payload[i] = r.from * 100 + r.to + 0.5 * i;
    // Every node makes the call. It returns 1 on the nodes of the path, the two ends included, and
    // 0 on the rest; the contents are checked at the goal alone.
    int hop = DML_grid_route(payload, sizeof payload, r.from, r.to);
    bool on_path = std::find(r.path.begin(), r.path.end(), me) != r.path.end();
    EXPECT_EQ(hop, on_path ? 1 : 0);
    if (me == r.to) {
      for (int i = 0; i < 5; ++i) EXPECT_EQ(payload[i], r.from * 100 + r.to + 0.5 * i);
    }
  }
  EXPECT_TRUE(allPassed());
}

// Every node reads its own sites of one shared file at their places, after
// taking the master's position in the record.
TEST(DmlTransfer, ParallelReadOfASharedFileAfterSynchronize) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  DML_Layout layout = dmlLayout();
  Field f;
  f.word = 8;
  f.words = 3;
  const std::string path = sharedPath("parallel.lime");
  if (layout.this_node == 0) {
    LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 1);
    // The short record in front matters: a node that merely opens its first record stands at the
    // wrong place, so the test can tell whether the synchronization took effect.
    LRL_OutRecord* head = LRL_open_write_record(fw, 1, 0, 5, "head");
    LRL_write_bytes(head, "head", 5);
    LRL_close_write_record(head);
    LRL_OutRecord* rec = LRL_open_write_record(fw, 0, 1, 512 * f.datum(), "data");
    // Sites go out in rank order and big-endian, so the datum of rank r begins r * f.datum() bytes
    // into the record.
    for (uint32_t r = 0; r < 512; ++r) {
      std::vector<char> b = bigEndian(f.siteBytes(r), 8);
      LRL_write_bytes(rec, b.data(), b.size());
    }
    LRL_close_write_record(rec);
    ASSERT_EQ(LRL_close_write_file(fw), 0);
  }
  // No node may open the file before node 0 has finished and closed it.
  KIV_barrier();
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  ASSERT_NE(fr, nullptr);
  // Only the master finds the data record; the others take its state.
  LRL_InRecord* rec = LRL_open_read_record(fr, nullptr, nullptr, nullptr);
  ASSERT_NE(rec, nullptr);
  if (layout.this_node == 0) {
    LRL_close_read_record(rec);
    rec = LRL_open_read_record(fr, nullptr, nullptr, nullptr);
  }
  EXPECT_EQ(DML_synchronize_in(rec, &layout), 0);
  DML_SiteList* s = DML_init_sitelist(DML_SINGLEFILE, DML_PARALLEL, &layout);
  ASSERT_EQ(DML_fill_sitelist(s, DML_SINGLEFILE, DML_PARALLEL, &layout), 0);
  // Emptying the field first makes a site that was never delivered visible in the comparison
  // below.
  f.clear();
  DML_Checksum c;
  uint64_t n = DML_partition_in(rec, fieldPut, 3, f.datum(), 8, &f, &layout, s, DML_SINGLEFILE,
                                DML_PARALLEL, &c);
  EXPECT_EQ(n, layout.sites_on_node * f.datum());
  // Until this call c covers this node's sites only, while the expected checksum is that of the
  // whole lattice.
  DML_checksum_combine(&c);
  EXPECT_TRUE(sameChecksum(c, expectedChecksum(f)));
  Field filled = f;
  filled.fill();
  EXPECT_TRUE(f.data == filled.data);
  LRL_close_read_record(rec);
  LRL_close_read_file(fr);
  DML_free_sitelist(s);
  EXPECT_TRUE(allPassed());
}

// Every node writes the one shared file at its own sites' places, after
// taking the position of the record whose header the master wrote.
TEST(DmlTransfer, ParallelWriteOfASharedFileAfterSynchronize) {
  ASSERT_TRUE(setLattice({4, 4, 2, 4}));
  DML_Layout layout = dmlLayout();
  Field f = testField(4, 5, 9);
  const std::string path = sharedPath("parallel-out.lime");
  const uint64_t size = layout.volume * f.datum();
  LRL_OutFile* fw = nullptr;
  if (layout.this_node == 0) {
    fw = LRL_open_write_file(path.c_str(), 1);
    ASSERT_NE(fw, nullptr);
  }
  // Node 0 has to create the file before the others open it, hence the barrier between the two
  // opens.
  KIV_barrier();
  // The others open the file the master created without truncating it.
  if (layout.this_node != 0) fw = LRL_open_write_file(path.c_str(), 2);
  ASSERT_NE(fw, nullptr);
  // Node 0 alone writes the record header. The others make a record without one and receive its
  // position from DML_synchronize_out, which must therefore come before any data are written.
  LRL_OutRecord* rec = layout.this_node == 0 ? LRL_open_write_record(fw, 1, 1, size, "data")
                                             : LRL_create_record_writer(fw);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(DML_synchronize_out(rec, &layout), 0);
  DML_SiteList* s = DML_init_sitelist(DML_SINGLEFILE, DML_PARALLEL, &layout);
  ASSERT_EQ(DML_fill_sitelist(s, DML_SINGLEFILE, DML_PARALLEL, &layout), 0);
  DML_Checksum c;
  uint64_t n = DML_partition_out(rec, fieldGet, 5, f.datum(), 4, &f, &layout, s, DML_SINGLEFILE,
                                 DML_PARALLEL, &c);
  EXPECT_EQ(n, layout.sites_on_node * f.datum());
  DML_checksum_combine(&c);
  EXPECT_TRUE(sameChecksum(c, expectedChecksum(f)));
  EXPECT_EQ(LRL_close_write_record(rec), 0);
  EXPECT_EQ(LRL_close_write_file(fw), 0);
  DML_free_sitelist(s);
  // The read-back below needs the data of all nodes, so node 0 waits until the others have closed
  // their files.
  KIV_barrier();
  if (layout.this_node == 0) {
    LRL_InFile* fr = LRL_open_read_file(path.c_str());
    uint64_t got_size = 0;
    LRL_InRecord* in = LRL_open_read_record(fr, &got_size, nullptr, nullptr);
    ASSERT_NE(in, nullptr);
    ASSERT_EQ(got_size, size);
    std::vector<char> data(size);
    LRL_read_bytes(in, data.data(), size);
    // Ranks follow one another without gaps: with 20 bytes per site, rank 10 starts at byte 200 of
    // the record.
    for (uint32_t r = 0; r < layout.volume; ++r) {
      std::vector<char> want_site = bigEndian(f.siteBytes(r), 4);
      ASSERT_EQ(0, std::memcmp(&data[r * f.datum()], want_site.data(), f.datum())) << r;
    }
    LRL_close_read_record(in);
    LRL_close_read_file(fr);
  }
  EXPECT_TRUE(allPassed());
}

// Each node's own file, its sites in on-node order, without messages.
TEST(DmlTransfer, MultifileOwnSitesRoundTrip) {
  ASSERT_TRUE(setLattice({4, 4, 4, 8}));
  DML_Layout layout = dmlLayout();
  Field f = testField(8, 40, 4);  // 320 bytes: 819 sites per buffer
  const std::string path = sharedPath("own." + std::to_string(layout.this_node));
  LRL_OutFile* fw = LRL_open_write_file(path.c_str(), 1);
  LRL_OutRecord* rec = LRL_open_write_record(fw, 1, 1, layout.sites_on_node * f.datum(), "own");
  DML_Checksum out, in;
  EXPECT_EQ(DML_multifile_out(rec, fieldGet, 40, f.datum(), 8, &f, &layout, &out),
            layout.sites_on_node * f.datum());
  LRL_close_write_record(rec);
  ASSERT_EQ(LRL_close_write_file(fw), 0);
  LRL_InFile* fr = LRL_open_read_file(path.c_str());
  LRL_InRecord* rr = LRL_open_read_record(fr, nullptr, nullptr, nullptr);
  ASSERT_NE(rr, nullptr);
  // The copy takes over the shape of f and is then emptied, so its contents can come only from the
  // file.
  Field back = f;
  back.clear();
  EXPECT_EQ(DML_multifile_in(rr, fieldPut, 40, f.datum(), 8, &back, &layout, &in),
            layout.sites_on_node * f.datum());
  LRL_close_read_record(rr);
  LRL_close_read_file(fr);
  EXPECT_TRUE(back.data == f.data);
  // This comparison is between two checksums of one node and has to precede the combination, which
  // turns out into the value for all nodes while in stays local.
  EXPECT_TRUE(sameChecksum(in, out));
  DML_checksum_combine(&out);
  EXPECT_TRUE(sameChecksum(out, expectedChecksum(f)));
  EXPECT_TRUE(allPassed());
}

}  // namespace
