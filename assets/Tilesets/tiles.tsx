<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="tiles" tilewidth="16" tileheight="16" tilecount="100" columns="8">
 <image source="tiles.png" width="128" height="208"/>
 <tile id="0">
  <properties>
   <property name="name" value="ground_top"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="name" value="ground"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="name" value="brick"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="name" value="bonus0"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="name" value="bonus1"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="name" value="bonus2"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="name" value="bonus_empty"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="name" value="block_hard"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="name" value="pipe_top_left"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="name" value="pipe_top_right"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="name" value="pipe_left"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="name" value="pipe_right"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="name" value="platform"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="name" value="bridge"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="name" value="water_top"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="name" value="water"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="name" value="castle_brick"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="name" value="castle_top"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="name" value="crumble"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="name" value="castle_door_top"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="name" value="castle_door"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="name" value="castle_window"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="name" value="cloud_left"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="name" value="cloud_mid"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="name" value="cloud_right"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="name" value="cave_brick"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="name" value="bush"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="name" value="fence"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="name" value="hill_tl"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="name" value="hill_tm"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="name" value="hill_tr"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="name" value="hill_bl"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="name" value="hill_bm"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="name" value="hill_br"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="name" value="bush_left"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="name" value="bush_mid"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="name" value="bush_right"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="name" value="flower_red"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="name" value="flower_yellow"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="name" value="grass"/>
  </properties>
 </tile>
 <tile id="40">
  <properties>
   <property name="name" value="sign"/>
  </properties>
 </tile>
 <tile id="41">
  <properties>
   <property name="name" value="tree_top"/>
  </properties>
 </tile>
 <tile id="42">
  <properties>
   <property name="name" value="tree_trunk"/>
  </properties>
 </tile>
 <tile id="43">
  <properties>
   <property name="name" value="castle_flag"/>
  </properties>
 </tile>
 <tile id="44">
  <properties>
   <property name="name" value="castle_banner"/>
  </properties>
 </tile>
 <tile id="45">
  <properties>
   <property name="name" value="torch"/>
  </properties>
 </tile>
 <tile id="46">
  <properties>
   <property name="name" value="sand_top"/>
  </properties>
 </tile>
 <tile id="47">
  <properties>
   <property name="name" value="sand"/>
  </properties>
 </tile>
 <tile id="48">
  <properties>
   <property name="name" value="pyramid_tl"/>
  </properties>
 </tile>
 <tile id="49">
  <properties>
   <property name="name" value="pyramid_tm"/>
  </properties>
 </tile>
 <tile id="50">
  <properties>
   <property name="name" value="pyramid_tr"/>
  </properties>
 </tile>
 <tile id="51">
  <properties>
   <property name="name" value="pyramid_bl"/>
  </properties>
 </tile>
 <tile id="52">
  <properties>
   <property name="name" value="pyramid_bm"/>
  </properties>
 </tile>
 <tile id="53">
  <properties>
   <property name="name" value="pyramid_br"/>
  </properties>
 </tile>
 <tile id="54">
  <properties>
   <property name="name" value="ruin_tl"/>
  </properties>
 </tile>
 <tile id="55">
  <properties>
   <property name="name" value="ruin_tr"/>
  </properties>
 </tile>
 <tile id="56">
  <properties>
   <property name="name" value="ruin_bl"/>
  </properties>
 </tile>
 <tile id="57">
  <properties>
   <property name="name" value="ruin_br"/>
  </properties>
 </tile>
 <tile id="58">
  <properties>
   <property name="name" value="cactus_top"/>
  </properties>
 </tile>
 <tile id="59">
  <properties>
   <property name="name" value="cactus_bottom"/>
  </properties>
 </tile>
 <tile id="60">
  <properties>
   <property name="name" value="palm_tl"/>
  </properties>
 </tile>
 <tile id="61">
  <properties>
   <property name="name" value="palm_tm"/>
  </properties>
 </tile>
 <tile id="62">
  <properties>
   <property name="name" value="palm_tr"/>
  </properties>
 </tile>
 <tile id="63">
  <properties>
   <property name="name" value="palm_ml"/>
  </properties>
 </tile>
 <tile id="64">
  <properties>
   <property name="name" value="palm_trunk_top"/>
  </properties>
 </tile>
 <tile id="65">
  <properties>
   <property name="name" value="palm_mr"/>
  </properties>
 </tile>
 <tile id="66">
  <properties>
   <property name="name" value="palm_trunk"/>
  </properties>
 </tile>
 <tile id="67">
  <properties>
   <property name="name" value="dune_left"/>
  </properties>
 </tile>
 <tile id="68">
  <properties>
   <property name="name" value="dune_mid"/>
  </properties>
 </tile>
 <tile id="69">
  <properties>
   <property name="name" value="dune_right"/>
  </properties>
 </tile>
 <tile id="70">
  <properties>
   <property name="name" value="sandstone"/>
  </properties>
 </tile>
 <tile id="71">
  <properties>
   <property name="name" value="snow_top"/>
  </properties>
 </tile>
 <tile id="72">
  <properties>
   <property name="name" value="snow"/>
  </properties>
 </tile>
 <tile id="73">
  <properties>
   <property name="name" value="ice_block"/>
  </properties>
 </tile>
 <tile id="74">
  <properties>
   <property name="name" value="pine_top"/>
  </properties>
 </tile>
 <tile id="75">
  <properties>
   <property name="name" value="pine_mid"/>
  </properties>
 </tile>
 <tile id="76">
  <properties>
   <property name="name" value="pine_trunk"/>
  </properties>
 </tile>
 <tile id="77">
  <properties>
   <property name="name" value="drift_left"/>
  </properties>
 </tile>
 <tile id="78">
  <properties>
   <property name="name" value="drift_mid"/>
  </properties>
 </tile>
 <tile id="79">
  <properties>
   <property name="name" value="drift_right"/>
  </properties>
 </tile>
 <tile id="80">
  <properties>
   <property name="name" value="icicle"/>
  </properties>
 </tile>
 <tile id="81">
  <properties>
   <property name="name" value="moss_top"/>
  </properties>
 </tile>
 <tile id="82">
  <properties>
   <property name="name" value="dark_earth"/>
  </properties>
 </tile>
 <tile id="83">
  <properties>
   <property name="name" value="dark_stone"/>
  </properties>
 </tile>
 <tile id="84">
  <properties>
   <property name="name" value="deadtree_tl"/>
  </properties>
 </tile>
 <tile id="85">
  <properties>
   <property name="name" value="deadtree_tm"/>
  </properties>
 </tile>
 <tile id="86">
  <properties>
   <property name="name" value="deadtree_tr"/>
  </properties>
 </tile>
 <tile id="87">
  <properties>
   <property name="name" value="deadtree_ml"/>
  </properties>
 </tile>
 <tile id="88">
  <properties>
   <property name="name" value="deadtree_trunk_top"/>
  </properties>
 </tile>
 <tile id="89">
  <properties>
   <property name="name" value="deadtree_mr"/>
  </properties>
 </tile>
 <tile id="90">
  <properties>
   <property name="name" value="deadtree_trunk"/>
  </properties>
 </tile>
 <tile id="91">
  <properties>
   <property name="name" value="snag_top"/>
  </properties>
 </tile>
 <tile id="92">
  <properties>
   <property name="name" value="snag_bottom"/>
  </properties>
 </tile>
 <tile id="93">
  <properties>
   <property name="name" value="lantern_top"/>
  </properties>
 </tile>
 <tile id="94">
  <properties>
   <property name="name" value="lantern_post"/>
  </properties>
 </tile>
 <tile id="95">
  <properties>
   <property name="name" value="grave"/>
  </properties>
 </tile>
 <tile id="96">
  <properties>
   <property name="name" value="grave_cross"/>
  </properties>
 </tile>
 <tile id="97">
  <properties>
   <property name="name" value="iron_fence"/>
  </properties>
 </tile>
 <tile id="98">
  <properties>
   <property name="name" value="mushroom_red"/>
  </properties>
 </tile>
 <tile id="99">
  <properties>
   <property name="name" value="mushroom_glow"/>
  </properties>
 </tile>
</tileset>
